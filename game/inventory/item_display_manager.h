#pragma once
// The catalogue of item templates, found by item id.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

namespace lantern {
class GameObject;
class World;
}  // namespace lantern

namespace Ferrowin::InventorySystem {

class Item;

/// Every template carrying an Item in the resource folder "Database/" of the world's content
/// (content/resources/Database/), loaded on first use, in path order. A template that lacks
/// what a carried item needs (a non-empty id, an Interactable, a SaveableObject, a RigidBody
/// and a Collider) is left out with one error line. The catalogue is loaded again when asked
/// for another world's content.
class ItemDisplayManager {
public:
    static constexpr const char* ITEMS_PATH = "Database/";

    /// The first template whose `id` equals `id` (ordinal), or null with an error line.
    static Item* GetItem(lantern::World& world, const std::string& id);
    /// That template's icon; no sprite (and the error line) when there is none.
    static lantern::Sprite GetItemIcon(lantern::World& world, const std::string& id);
    /// The catalogue, in order.
    static const std::vector<lantern::Ref<Item>>& Items(lantern::World& world);

    /// What a template (or scene object) carrying an Item lacks, one text per missing part
    /// ("no SaveableObject"); empty when it has everything.
    static std::vector<std::string> MissingParts(const lantern::GameObject& object);
};

}  // namespace Ferrowin::InventorySystem
