/*
 * Checks each ads manager of a content file and appends one readable line per problem.
 * RegisterAdsContentChecks hands the content checker a factory, CheckFile gathers the managers
 * from the file's roots and from the world's kept objects, and Check tests each one's settings and
 * panels. The problem list belongs to the caller and is only appended to, so a file without
 * problems leaves it as it was.
 */
#include "game/ads/ads_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/runtime/content_check.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_settings.h"

namespace Ferrowin {
namespace {

class AdsChecker final : public lantern::ContentChecker {
public:
    void CheckFile(const lantern::CheckedFile& file, std::vector<std::string>& problems) override {
        // A manager keeps its object across loads at creation, so it may have left the scene's
        // roots for the kept objects by now.
        std::vector<lantern::GameObject*> roots = file.roots;
        for (lantern::GameObject* kept : file.world.KeptScene().Roots()) roots.push_back(kept);
        // An object may be reachable from both root lists; comparing pointers makes sure a manager
        // is reported once.
        std::vector<const AdsManager*> seen;
        for (lantern::GameObject* root : roots) {
            for (AdsManager* manager : root->GetComponentsInChildren<AdsManager>(true)) {
                if (std::find(seen.begin(), seen.end(), manager) != seen.end()) continue;
                seen.push_back(manager);
                Check(*manager, file.path, problems);
            }
        }
    }

private:
    static void Check(const AdsManager& manager, const std::string& file,
                      std::vector<std::string>& problems) {
        const std::string where = fmt::format("{0}: '{1}' AdsManager", file,
                                              lantern::ObjectPath(manager.GetGameObject()));
        if (!manager.settings) {
            // Problems() is asked only when settings are set, so a manager adds at most one
            // settings line, plus one for its panels.
            problems.push_back(where + ".settings names no ads settings (ads would stay off)");
        } else if (const std::string wrong = manager.settings->Problems(); !wrong.empty()) {
            problems.push_back(fmt::format("{0}.settings ({1}): {2}", where,
                                           manager.settings->AssetPath(), wrong));
        }
        bool anyPanel = false;
        // One set entry is enough: an empty list and a list of unset entries both leave anyPanel
        // false.
        for (const auto& panel : manager.adsCustomUnits) anyPanel = anyPanel || panel;
        if (!anyPanel) problems.push_back(where + ".adsCustomUnits has no cross-promotion panel");
    }
};

}  // namespace

void RegisterAdsContentChecks() {
    static bool registered = false;
    // The exchange returns the old value: false on the first call, which registers, and true
    // afterwards, which returns.
    if (std::exchange(registered, true)) return;
    lantern::AddContentChecker([] { return std::make_unique<AdsChecker>(); });
}

}  // namespace Ferrowin
