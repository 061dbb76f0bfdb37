/*
 * Counts an item's uses and makes sure that its object has the parts the inventory relies on.
 * OnCreate repairs an incomplete object as it comes to life, while the two getters look up sibling
 * components on demand and keep them in refs.
 */
#include "game/inventory/item.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"
#include "game/saving/saveable_object.h"

namespace Ferrowin::InventorySystem {

/// The interaction component every item needs; found by name so that this module does not
/// depend on the one that defines it.
constexpr const char* kInteractableType = "Ferrowin.Interactions.Interactable";

void Item::Bind(lantern::TypeBuilder<Item>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.Item");
    type.Field("id", &Item::id);
    type.Field("itemName", &Item::itemName);
    type.Field("inventoryIcon", &Item::inventoryIcon);
    type.Field("usageCount", &Item::usageCount);
    type.Field("throwPower", &Item::throwPower, Access::Private);
    type.Field("aimingThrowPower", &Item::aimingThrowPower, Access::Private);
    type.Field("_itemRigidBody", &Item::_itemRigidBody, Access::Private);
    type.Field("_saveableObject", &Item::_saveableObject, Access::Private);
    type.Operation("Use", &Item::Use);
}

Item::Item() { usageCount.Value = -1; }

// With 2 uses left, the first call stores 1 and returns false and the second stores 0 and returns
// true. The caller must act on that true: another call would take 0 to -1, which reads as
// unlimited.
bool Item::Use() {
    const std::int32_t count = usageCount.Value;
    usageCount.Value = count - 1;
    return count == 1;
}

// The lookup is repeated as long as the ref is empty, so a body added after the first call is
// still found.
lantern::RigidBody* Item::ItemRigidBody() {
    if (!_itemRigidBody) _itemRigidBody = GetComponent<lantern::RigidBody>();
    return _itemRigidBody.Get();
}

SavingSystem::SaveableObject* Item::SaveableObject() {
    if (!_saveableObject) _saveableObject = GetComponent<SavingSystem::SaveableObject>();
    return _saveableObject.Get();
}

void Item::OnCreate() {
    lantern::GameObject& object = GetGameObject();
    if (!GetComponent<SavingSystem::SaveableObject>()) {
        lantern::Log::Error(
            "[Item] '{0}' has no SaveableObject; one is added (it saves under no Guid)",
            object.Name());
        object.AddComponent<SavingSystem::SaveableObject>();
    }
    // When no such type is registered the lookup gives null and the check is skipped, so items can
    // still be created without that module.
    const lantern::TypeInfo* interactable =
        lantern::TypeRegistry::Instance().FindByFullName(kInteractableType);
    if (interactable && !object.GetComponent(*interactable)) {
        lantern::Log::Error("[Item] '{0}' has no Interactable; one is added", object.Name());
        object.AddComponent(*interactable);
    }
}

}  // namespace Ferrowin::InventorySystem
