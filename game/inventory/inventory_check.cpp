/*
 * Gathers content problems in two passes: CheckFile walks the object trees of one loaded file at a
 * time, and Finish then reads the combination assets from disk. They share m_templates, which
 * CheckFile fills with the item ids of the catalogue folder and Finish looks ids up in, so Finish
 * gives right answers only after the files have been through CheckFile. Problems are appended as
 * text to the caller's list. The checker joins the engine's run through
 * RegisterInventoryContentChecks.
 */
#include "game/inventory/inventory_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/data/json_file.h"
#include "engine/runtime/content_check.h"
#include "game/inventory/item.h"
#include "game/inventory/item_display_manager.h"
#include "game/saving/saveable_object.h"

namespace Ferrowin::InventorySystem {

namespace {

namespace fs = std::filesystem;

// Finish picks combination assets by this value of their "type" key, wherever they lie in the
// content folder, so it has to match the assets' text exactly.
constexpr const char* kCombinationType = "Ferrowin.InventorySystem.ItemCombinationConfig";

class InventoryChecker final : public lantern::ContentChecker {
public:
    void CheckFile(const lantern::CheckedFile& file, std::vector<std::string>& problems) override {
        static const std::string kFolder =
            fmt::format("resources/{0}", ItemDisplayManager::ITEMS_PATH);
        // With start position 0, rfind can match only at the beginning, so this is a starts-with
        // test.
        const bool catalogue = file.path.rfind(kFolder, 0) == 0;
        const bool scene = file.path.rfind("scenes/", 0) == 0;
        std::map<std::string, std::string> guids;  // item ObjectGuid → item name, per scene
        // A null map switches the Guid checks off in Walk, while the missing-parts check runs for
        // every file. One map serves all roots, so a Guid shared between two roots is found too.
        for (lantern::GameObject* root : file.roots)
            Walk(*root, file.path, scene ? &guids : nullptr, problems);
        if (!catalogue) return;
        for (lantern::GameObject* root : file.roots) {
            // Only an Item on a root defines a template id; Items on child objects have been
            // walked above but do not enter the catalogue.
            const Item* item = root->GetComponent<Item>();
            if (!item || item->id.empty()) continue;
            // emplace keeps the first entry: if a.json and then b.json use the id "key", b.json is
            // reported and a.json stays the owner, also against a third file.
            auto [at, fresh] = m_templates.emplace(item->id, file.path);
            if (!fresh) {
                problems.push_back(fmt::format("{0}: item id \"{1}\" is also the id of {2}",
                                               file.path, item->id, at->second));
            }
        }
    }

    void Finish(const fs::path& contentDir, std::vector<std::string>& problems) override {
        std::vector<fs::path> files;
        std::error_code ec;
        // With the error_code forms, a folder that cannot be opened or advanced ends the loop
        // instead of throwing.
        for (auto it = fs::recursive_directory_iterator(contentDir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file() && it->path().extension() == ".json")
                files.push_back(it->path());
        }
        // Directory iteration order is unspecified; sorting keeps the reports in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            nlohmann::json asset;
            std::string error;
            if (!lantern::ReadJsonFile(file, asset, error)) continue;  // reported by the loader
            if (!asset.is_object() || asset.value("type", std::string()) != kCombinationType)
                continue;
            const std::string path = fs::relative(file, contentDir).generic_string();
            const auto configs = asset.find("configs");
            if (configs == asset.end() || !configs->is_array()) continue;
            for (std::size_t i = 0; i < configs->size(); ++i) {
                const nlohmann::json& row = (*configs)[i];
                if (!row.is_object()) continue;
                const std::string name = row.value("idName", std::string());
                // An id may be plain text or an object with a text "Id", so "rope" and {"Id":
                // "rope"} lead to the same lookup. `field` only labels the message, for example
                // results[0] for the first result.
                auto check = [&](const nlohmann::json& id, const std::string& field) {
                    std::string text;
                    if (id.is_string()) {
                        text = id.get<std::string>();
                    } else if (id.is_object() && id.contains("Id") && id["Id"].is_string()) {
                        text = id["Id"].get<std::string>();
                    } else {
                        return;  // a wrong value is the loader's to report
                    }
                    if (m_templates.count(text)) return;
                    problems.push_back(fmt::format(
                        "{0}: configs[{1}] (\"{2}\") {3} \"{4}\" has no item template in "
                        "resources/{5}",
                        path, i, name, field, text, ItemDisplayManager::ITEMS_PATH));
                };
                if (row.contains("itemA")) check(row["itemA"], "itemA");
                if (row.contains("itemB")) check(row["itemB"], "itemB");
                if (row.contains("results") && row["results"].is_array()) {
                    const auto& results = row["results"];
                    for (std::size_t r = 0; r < results.size(); ++r) {
                        check(results[r], fmt::format("results[{0}]", r));
                    }
                }
            }
        }
    }

private:
    /// `guids` (scenes only) gathers the items' ObjectGuids: an item placed in a scene needs
    /// one of its own, or its saved state would be lost or shared with another copy.
    void Walk(lantern::GameObject& object, const std::string& file,
              std::map<std::string, std::string>* guids, std::vector<std::string>& problems) {
        if (Item* item = object.GetComponent<Item>()) {
            if (const SavingSystem::SaveableObject* saveable = item->SaveableObject();
                saveable && guids) {
                const std::string& guid = saveable->ObjectGuid();
                const lantern::Vector3 at = object.GetTransform().Position();
                const std::string where = fmt::format("item '{0}' at ({1:g}, {2:g}, {3:g})",
                                                      object.Name(), at.x, at.y, at.z);
                // Tested before the map is used, so several items without a Guid are each reported
                // as lacking one and not as copies of each other.
                if (guid.empty()) {
                    problems.push_back(
                        fmt::format("{0}: {1} has no SaveableObject Guid of its own", file, where));
                } else if (auto [first, fresh] = guids->emplace(guid, where); !fresh) {
                    // The earlier entry stays in the map, so with three items on one Guid the
                    // second and the third both name the first.
                    problems.push_back(fmt::format("{0}: {1} has the SaveableObject Guid of {2}",
                                                   file, where, first->second));
                }
            }
            std::string parts;
            for (const std::string& part : ItemDisplayManager::MissingParts(object)) {
                parts += (parts.empty() ? "" : ", ") + part;
            }
            if (!parts.empty())
                problems.push_back(
                    fmt::format("{0}: item '{1}' has {2}", file, object.Name(), parts));
        }
        for (lantern::Transform* child : object.GetTransform().Children())
            Walk(child->GetGameObject(), file, guids, problems);
    }

    std::map<std::string, std::string> m_templates;  // item id → template file
};

}  // namespace

void RegisterInventoryContentChecks() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The factory makes a new checker on each call, so each one starts with an empty m_templates.
    lantern::AddContentChecker([] { return std::make_unique<InventoryChecker>(); });
}

}  // namespace Ferrowin::InventorySystem
