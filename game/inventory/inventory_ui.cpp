/*
 * Keeps the slot widgets in step with the inventory and turns their gestures into calls on it.
 * OnCreate collects the widgets, OnEnable subscribes to them and to the inventory, and OnStart
 * numbers them and shows the current selection, so they have to run in that order. Inventory
 * changes arrive in HandleInventoryUpdated, while selection by gesture, wheel or cell button goes
 * through HandleItemSelected, which updates frames, message and buttons together. One index means
 * the same slot in _items, in the inventory and in _selectedItem, and the handlers rely on that.
 */
#include "game/inventory/inventory_ui.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "game/inventory/dynamic_button.h"
#include "game/inventory/inventory_message_controller.h"
#include "game/inventory/item.h"
#include "game/inventory/item_display_manager.h"
#include "game/inventory/item_ui.h"
#include "game/inventory/trajectory_renderer.h"
#include "game/player/fp_input.h"

namespace Ferrowin::InventorySystem {

lantern::Ref<InventoryUI> InventoryUI::Instance;

// _items, _inventory and the m_subscribed members are not bound, since OnCreate and OnEnable fill
// them anew.
void InventoryUI::Bind(lantern::TypeBuilder<InventoryUI>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.InventoryUI");
    type.Field("itemsRoot", &InventoryUI::itemsRoot, Access::Private);
    type.Field("input", &InventoryUI::input, Access::Private);
    type.Field("_throwTrajectory", &InventoryUI::_throwTrajectory, Access::Private);
    type.Field("SelectedItemColor", &InventoryUI::SelectedItemColor, Access::Private);
    type.Field("NormalItemColor", &InventoryUI::NormalItemColor, Access::Private);
    type.Field("_throwTimer", &InventoryUI::_throwTimer, Access::Private);
    type.Field("_itemDisplayDuration", &InventoryUI::_itemDisplayDuration, Access::Private);
    type.Field("scriptDynamicButton", &InventoryUI::scriptDynamicButton, Access::Private);
    type.Field("_selectedItem", &InventoryUI::_selectedItem, Access::Private);
    type.Field("_isAiming", &InventoryUI::_isAiming, Access::Private);
}

std::string InventoryUI::GetLocalizedFullInventoryString() {
    return "Not enough place in the inventory";
}

void InventoryUI::OnCreate() {
    Instance = this;
    // Makes this bar the current source of aiming events; OnDestroy gives the place up again.
    SetCurrent(this);
    _inventory = GetComponent<Inventory>();
    _items.clear();
    lantern::Transform* root = itemsRoot.Get();
    if (!root) return;
    // Active widgets: their own flag and every flag up to the root (the scene may still be
    // activating, so the objects' hierarchy state is not settled yet).
    for (ItemUI* slot : root->GetGameObject().GetComponentsInChildren<ItemUI>(true)) {
        bool active = true;
        // The walk tests the root's own flag and stops there. A switched-off root therefore leaves
        // _items empty, while a switched-off parent of the root has no effect.
        for (lantern::Transform* t = &slot->GetTransform(); t && active;
             t = t == root ? nullptr : t->Parent()) {
            active = t->GetGameObject().ActiveSelf();
        }
        if (active) _items.emplace_back(slot);
    }
}

void InventoryUI::OnEnable() {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->OnInventoryUpdated.Add(this, &InventoryUI::HandleInventoryUpdated);
        inventory->OnItemFailedPickUp.Add(this, &InventoryUI::HandleItemFailedPickUp);
        // What was subscribed is remembered apart from _inventory and _items, so OnDisable
        // unsubscribes from exactly these objects even if those members have changed in between.
        m_subscribedInventory = inventory;
    }
    m_subscribedSlots.clear();
    for (const auto& ref : _items) {
        ItemUI* slot = ref.Get();
        if (!slot) continue;
        slot->OnSelected.Add(this, &InventoryUI::HandleItemSelected);
        slot->OnMove.Add(this, &InventoryUI::HandleItemMove);
        slot->OnThrow.Add(this, &InventoryUI::HandleItemThrow);
        slot->OnBeginAiming.Add(this, &InventoryUI::HandleBeginAiming);
        slot->OnAiming.Add(this, &InventoryUI::HandleAiming);
        slot->OnEndAiming.Add(this, &InventoryUI::HandleEndAiming);
        m_subscribedSlots.push_back(ref);
    }
}

void InventoryUI::OnDisable() {
    // The inventory and the widgets may be destroyed before the bar, so each reference is tested
    // before its handlers are removed.
    if (Inventory* inventory = m_subscribedInventory.Get()) {
        inventory->OnInventoryUpdated.Remove(this, &InventoryUI::HandleInventoryUpdated);
        inventory->OnItemFailedPickUp.Remove(this, &InventoryUI::HandleItemFailedPickUp);
    }
    m_subscribedInventory.Reset();
    for (const auto& ref : m_subscribedSlots) {
        ItemUI* slot = ref.Get();
        if (!slot) continue;
        slot->OnSelected.Remove(this, &InventoryUI::HandleItemSelected);
        slot->OnMove.Remove(this, &InventoryUI::HandleItemMove);
        slot->OnThrow.Remove(this, &InventoryUI::HandleItemThrow);
        slot->OnBeginAiming.Remove(this, &InventoryUI::HandleBeginAiming);
        slot->OnAiming.Remove(this, &InventoryUI::HandleAiming);
        slot->OnEndAiming.Remove(this, &InventoryUI::HandleEndAiming);
    }
    m_subscribedSlots.clear();
}

void InventoryUI::OnDestroy() {
    // Both tests matter when a newer bar has already taken over: destroying the old one must not
    // clear the newer one's registration.
    if (Instance == this) Instance.Reset();
    if (Current() == this) SetCurrent(nullptr);
}

void InventoryUI::OnStart() {
    lantern::GameObject* area = itemsRoot ? &itemsRoot->GetGameObject() : nullptr;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (ItemUI* slot = _items[i].Get()) {
            // The numbers must be set before the selection below, because HandleItemSelected
            // copies the widget's index into _selectedItem.
            slot->SetInventorySlotIndex(static_cast<int>(i));
            slot->SetInventoryArea(area);
        }
    }
    // The inventory may have filled its slots before this bar subscribed to it.
    if (Inventory* inventory = _inventory.Get()) HandleInventoryUpdated(inventory->Items());
    // An index outside the bar, such as 5 with four widgets, is passed on as null: the frames go
    // back to normal and the message line is cleared, but the stored value stays.
    const int selected = _selectedItem.Value;
    HandleItemSelected(selected >= 0 && selected < static_cast<int>(_items.size())
                           ? _items[selected].Get()
                           : nullptr);
}

std::string InventoryUI::SelectedItemId() const {
    const int selected = _selectedItem.Value;
    if (selected < 0 || selected >= static_cast<int>(_items.size())) return std::string();
    ItemUI* slot = _items[static_cast<std::size_t>(selected)].Get();
    return slot ? slot->ItemID() : std::string();
}

void InventoryUI::HandleInventoryUpdated(const ItemSlots& items) {
    // Stops at the shorter of the two lists, so inventory slots without a widget are not shown and
    // surplus widgets keep what they had.
    for (std::size_t i = 0; i < items.size() && i < _items.size(); ++i) {
        ItemUI* slot = _items[i].Get();
        if (!slot) continue;
        Item* item = items[i].Get();
        // The id is set before the image is looked up, so a widget without an image still reports
        // the right item.
        slot->SetItemID(item ? item->id : std::string());
        auto* image = slot->GetComponent<lantern::Image>();
        if (!image) continue;
        if (!item) {
            // An empty slot is hidden by zero alpha alone; the old sprite stays until an item
            // replaces it.
            image->color = lantern::Color(0, 0, 0, 0);
        } else {
            image->sprite = ItemDisplayManager::GetItemIcon(GetWorld(), item->id);
            image->color = lantern::Color(1, 1, 1, 1);
        }
    }
    // Runs after the loop, when the widgets already carry their new ids.
    if (DynamicButton* buttons = scriptDynamicButton.Get()) buttons->EnableButtons();
}

// Null is allowed and means that no widget is highlighted; _selectedItem then keeps its value.
void InventoryUI::HandleItemSelected(ItemUI* item) {
    // All frames are reset first, so no record of the previously selected widget is needed.
    for (const auto& ref : _items) {
        if (ItemUI* slot = ref.Get(); slot && slot->Frame()) slot->Frame()->color = NormalItemColor;
    }
    std::string message;
    if (item) {
        _selectedItem.Value = item->InventorySlotIndex();
        if (item->Frame()) item->Frame()->color = SelectedItemColor;
        if (!item->Empty()) {
            // The name comes from the item looked up by id, not from the object in the slot. If
            // the lookup finds nothing, the message stays empty.
            if (Item* original = ItemDisplayManager::GetItem(GetWorld(), item->ItemID()))
                message = original->itemName;
        }
    }
    if (InventoryMessageController* messages = InventoryMessageController::Instance.Get()) {
        // Called even with an empty message, so that choosing an empty slot removes the name of
        // the item chosen before.
        messages->DisplayMessage(message, _itemDisplayDuration);
    }
    if (DynamicButton* buttons = scriptDynamicButton.Get()) buttons->EnableButtons();
}

void InventoryUI::HandleItemMove(ItemUI* item) {
    Inventory* inventory = _inventory.Get();
    if (!inventory || !item) return;
    const int target = ItemUI::HoveredItemIndex;
    // MoveItem receives the hovered index as it is. The range test guards only the access to
    // _items, and the selection follows the item to the target only when the move succeeded.
    if (inventory->MoveItem(item->InventorySlotIndex(), target) && target >= 0 &&
        target < static_cast<int>(_items.size())) {
        HandleItemSelected(_items[static_cast<std::size_t>(target)].Get());
    }
}

void InventoryUI::HandleItemThrow(ItemUI* item) {
    Inventory* inventory = _inventory.Get();
    if (!inventory || !item) return;
    inventory->RemoveItem(item->InventorySlotIndex(), true);
    // The same slot is selected again after the removal, so the message and the buttons follow
    // what its widget holds now.
    HandleItemSelected(item);
}

void InventoryUI::HandleItemFailedPickUp() {
    if (InventoryMessageController* messages = InventoryMessageController::Instance.Get()) {
        messages->DisplayMessage(GetLocalizedFullInventoryString(), _itemDisplayDuration);
    }
}

bool InventoryUI::DrawTrajectory() {
    Utility::TrajectoryRenderer* trajectory = _throwTrajectory.Get();
    Inventory* inventory = _inventory.Get();
    if (!trajectory || !inventory) return false;
    const int selected = _selectedItem.Value;
    const ItemSlots& slots = inventory->Items();
    // The selected index is checked against the inventory's slots here, not against _items,
    // because the item itself is needed.
    Item* item = selected >= 0 && selected < static_cast<int>(slots.size())
                     ? slots[static_cast<std::size_t>(selected)].Get()
                     : nullptr;
    lantern::Transform* origin = inventory->ItemThrowRoot();
    if (!item || !origin) return false;
    lantern::RigidBody* body = item->ItemRigidBody();
    // An item without a rigid body is drawn as if it had a mass of 1.
    const float mass = body ? body->Mass() : 1.0f;
    lantern::Vector3 hitPoint;
    // The launch power is a product: an inventory power of 10 and an item factor of 0.5 give 5.
    // The hit point is not used here; InventoryWatch reads it from the renderer.
    trajectory->Draw(origin->Position(), origin->Forward(),
                     inventory->AimingThrowPower() * item->AimingThrowPower(), mass, hitPoint);
    return true;
}

void InventoryUI::HandleBeginAiming(const lantern::PointerEventData& pointer) {
    _isAiming = true;
    // The arc is drawn before it is shown, so that it does not appear with the shape of an earlier
    // aim.
    DrawTrajectory();
    if (Utility::TrajectoryRenderer* trajectory = _throwTrajectory.Get()) trajectory->Show();
    // The event is raised with a copy, which leaves the caller's const record untouched.
    lantern::PointerEventData record = pointer;
    OnBeginAiming.Raise(record);
}

void InventoryUI::HandleAiming(const lantern::PointerEventData& pointer) {
    lantern::PointerEventData record = pointer;
    OnAiming.Raise(record);
}

void InventoryUI::HandleEndAiming(const lantern::PointerEventData& pointer) {
    if (Utility::TrajectoryRenderer* trajectory = _throwTrajectory.Get()) trajectory->Hide();
    _isAiming = false;
    lantern::PointerEventData record = pointer;
    OnEndAiming.Raise(record);
}

void InventoryUI::Select(int index) {
    // Callers must pass an index within _items, as it is used unchecked. It is stored here as well
    // because the widget may be gone, and HandleItemSelected stores nothing for null.
    _selectedItem.Value = index;
    HandleItemSelected(_items[static_cast<std::size_t>(index)].Get());
}

bool InventoryUI::UseMobileInput() const {
    const PlayerControls::FP_Input* facade = input.Get();
    // Without an input facade this is false, so the wheel and the cell buttons work.
    return facade && facade->UseMobileInput;
}

void InventoryUI::OnUpdate() {
    const int count = static_cast<int>(_items.size());
    if (!UseMobileInput() && count > 0) {
        // This local `input` hides the member of the same name; the wheel and the buttons are read
        // from the engine's input system, not from the facade.
        if (const lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld())) {
            const float y = input->MouseScrollDelta().y;
            if (std::fabs(y) > 0.1f) {
                // Scrolling down moves forward. The fraction is dropped, so a delta of 0.5 selects
                // the same slot again and shows its message anew.
                int next = _selectedItem.Value + static_cast<int>(std::trunc(-y));
                // Overshoot goes to the end slot and is not carried over: with four slots, 3 + 1
                // and 3 + 3 both give 0, and 0 - 2 gives 3.
                if (next >= count) next = 0;
                if (next < 0) next = count - 1;
                Select(next);
            }
            static constexpr const char* kCells[] = {"Cell1", "Cell2", "Cell3", "Cell4"};
            for (int i = 0; i < 4; ++i) {
                if (input->GetButtonDown(kCells[i])) {
                    // A button beyond the last widget does nothing, such as "Cell4" on a bar of
                    // three. A button pressed in the same frame as the wheel wins, as it is
                    // handled later.
                    if (i < count) Select(i);
                    break;
                }
            }
        }
    }
    // Outside the desktop branch, so the arc follows the view with mobile input too.
    if (_isAiming) DrawTrajectory();
}

}  // namespace Ferrowin::InventorySystem
