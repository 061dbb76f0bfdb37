#pragma once
// The item component: what an item scene object is to the inventory.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "game/saving/saveable_values.h"

namespace lantern {
class RigidBody;
}
namespace Ferrowin::SavingSystem {
class SaveableObject;
}

namespace Ferrowin::InventorySystem {

/// An item that can be carried in an inventory slot. Its object also carries an Interactable
/// (opening it picks the item up) and a SaveableObject (its ObjectGuid is the item's identity
/// in the save file): one that lacks either gets it added at creation, with an error line.
/// Thrown items need a RigidBody. The usage count reaches the save file only while the item is
/// in a slot (through the inventory's slot records).
class Item : public lantern::Component {
    LANTERN_CLASS(Item, lantern::Component)
public:
    /// Item identifier, compared with ItemId and the combination rows (ordinal).
    std::string id;
    /// Name shown in messages: a phrase key, translated on the message line.
    std::string itemName;
    /// Icon shown in a slot.
    lantern::Sprite inventoryIcon;
    /// Uses left; -1 (and below) is unlimited.
    SavingSystem::SaveableInt usageCount;

    Item();

    /// Factor for a normal throw (default 1).
    float ThrowPower() const { return throwPower; }
    /// Factor for an aimed throw (default 1).
    float AimingThrowPower() const { return aimingThrowPower; }

    /// Counts one use: stores count − 1 and returns true exactly when the count was 1 (the
    /// last use). From -1 the count keeps falling and never returns true.
    bool Use();

    /// The rigid body on the item's object (looked up once), or null.
    lantern::RigidBody* ItemRigidBody();
    /// The SaveableObject on the item's object (looked up once), or null.
    SavingSystem::SaveableObject* SaveableObject();

    void OnCreate() override;

private:
    float throwPower = 1;
    float aimingThrowPower = 1;
    lantern::Ref<lantern::RigidBody> _itemRigidBody;
    lantern::Ref<SavingSystem::SaveableObject> _saveableObject;
};

}  // namespace Ferrowin::InventorySystem
