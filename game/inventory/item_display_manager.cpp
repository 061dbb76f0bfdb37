/*
 * Loads the item templates of a world's content into one catalogue and answers lookups by id from
 * it. Items decides whether the stored list still holds and otherwise reads it again, passing each
 * template through MissingParts. GetItem searches that list and GetItemIcon builds on GetItem. The
 * catalogue is a function-local static, so all worlds share it and asking for another world's
 * content replaces it.
 */
#include "game/inventory/item_display_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/inventory/item.h"
#include "game/saving/saveable_object.h"

namespace Ferrowin::InventorySystem {

namespace {

constexpr const char* kInteractableType = "Ferrowin.Interactions.Interactable";

struct Catalogue {
    const lantern::Resources* source = nullptr;
    bool loaded = false;
    std::vector<lantern::Ref<Item>> items;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace

// The Collider may sit on a child object; the other parts must be on the object itself. An object
// with no Item gets no complaint about its id, and an unregistered Interactable type is not
// reported as missing.
std::vector<std::string> ItemDisplayManager::MissingParts(const lantern::GameObject& object) {
    std::vector<std::string> missing;
    const Item* item = object.GetComponent<Item>();
    if (item && item->id.empty()) missing.emplace_back("an empty id");
    const lantern::TypeInfo* interactable =
        lantern::TypeRegistry::Instance().FindByFullName(kInteractableType);
    if (interactable && !object.GetComponent(*interactable))
        missing.emplace_back("no Interactable");
    if (!object.GetComponent<SavingSystem::SaveableObject>())
        missing.emplace_back("no SaveableObject");
    if (!object.GetComponent<lantern::RigidBody>()) missing.emplace_back("no RigidBody");
    if (!object.GetComponentInChildren<lantern::Collider>(true))
        missing.emplace_back("no Collider");
    return missing;
}

// The returned reference is to the shared vector, so a later call that reloads changes its
// contents; don't hold on to it across calls.
const std::vector<lantern::Ref<Item>>& ItemDisplayManager::Items(lantern::World& world) {
    Catalogue& catalogue = TheCatalogue();
    lantern::Resources* resources = lantern::Resources::Of(world);
    // An empty catalogue is read again: its source may be a new world's content at the address
    // of an old one.
    bool stale = !catalogue.loaded || catalogue.source != resources || catalogue.items.empty();
    // One dead ref is enough to make the whole list stale.
    for (const auto& item : catalogue.items) stale = stale || !item;
    if (!stale) return catalogue.items;

    catalogue.items.clear();
    catalogue.source = resources;
    catalogue.loaded = true;
    // The list stays empty here, so the next call tries again and logs again.
    if (!resources) {
        lantern::Log::Error("[ItemDisplayManager] No content to load item templates from");
        return catalogue.items;
    }
    for (lantern::GameObject* root :
         resources->LoadAllTemplatesWith(ITEMS_PATH, lantern::TypeOf<Item>())) {
        const std::vector<std::string> missing = MissingParts(*root);
        if (!missing.empty()) {
            std::string parts;
            // The separator goes in front of all parts but the first, giving for example "no
            // RigidBody, no Collider".
            for (const std::string& part : missing) parts += (parts.empty() ? "" : ", ") + part;
            lantern::Log::Error("[ItemDisplayManager] Item template '{0}' is left out: {1}",
                                root->Name(), parts);
            continue;
        }
        catalogue.items.emplace_back(root->GetComponent<Item>());
    }
    return catalogue.items;
}

// A linear search in load order, so with duplicate ids the earlier template wins.
Item* ItemDisplayManager::GetItem(lantern::World& world, const std::string& id) {
    for (const auto& item : Items(world)) {
        if (item && item->id == id) return item.Get();
    }
    lantern::Log::Error("[ItemDisplayManager.GetItem] No item template with id '{0}' in \"{1}\"",
                        id, ITEMS_PATH);
    return nullptr;
}

lantern::Sprite ItemDisplayManager::GetItemIcon(lantern::World& world, const std::string& id) {
    Item* item = GetItem(world, id);
    return item ? item->inventoryIcon : lantern::Sprite();
}

}  // namespace Ferrowin::InventorySystem
