/*
 * Turns pointer events on one slot of the bar into select, move, throw and aim events; it changes
 * no item itself. A press on a filled slot begins the gesture, and _isDragging carries it until
 * OnPointerUp picks the outcome: a move when a slot is hovered, a throw when the pointer is off
 * the bar. Alongside runs _currentThrowTimer, which OnDrag or OnPointerExit starts and OnUpdate
 * counts down to aiming. The hovered slot is static, since the pressed widget has to know of a
 * drop on another one.
 */
#include "game/inventory/item_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/inventory/inventory_ui.h"

namespace Ferrowin::InventorySystem {

lantern::Ref<ItemUI> ItemUI::HoveredItem;
int ItemUI::HoveredItemIndex = 0;

void ItemUI::Bind(lantern::TypeBuilder<ItemUI>& type) {
    using lantern::Access;
    type.Name("Ferrowin.InventorySystem.ItemUI");
    type.Implements<lantern::PointerDownHandler>();
    type.Implements<lantern::PointerUpHandler>();
    type.Implements<lantern::BeginDragHandler>();
    type.Implements<lantern::EndDragHandler>();
    type.Implements<lantern::DragHandler>();
    type.Implements<lantern::PointerEnterHandler>();
    type.Implements<lantern::PointerExitHandler>();
    type.Field("frame", &ItemUI::frame, Access::Private);
    type.Field("_isDragging", &ItemUI::_isDragging, Access::Private);
    type.Field("_currentThrowTimer", &ItemUI::_currentThrowTimer, Access::Private);
    type.Field("_previewImage", &ItemUI::_previewImage, Access::Private);
    type.Field("_isAiming", &ItemUI::_isAiming, Access::Private);
    type.Operation("StartThrowTimer", &ItemUI::StartThrowTimer);
    type.Operation("EndThrow", &ItemUI::EndThrow);
}

void ItemUI::StartThrowTimer() {
    InventoryUI* bar = InventoryUI::Instance.Get();
    _currentThrowTimer = bar ? bar->ThrowTimer() : 1.0f;
}

// The flag is cleared before the event goes out, so a handler that calls back in here does not
// raise it twice.
void ItemUI::EndThrow() {
    if (_isAiming) {
        _isAiming = false;
        OnEndAiming.Raise(_currentPointerData);
    }
    _currentThrowTimer = -2;
}

// Looks through all hits and not just the topmost, because other widgets may cover the area. With
// no UI system or no area set, every position counts as outside.
bool ItemUI::OutsideBar(const lantern::PointerEventData& eventData) const {
    const lantern::UiSystem* ui = lantern::UiSystem::Of(GetWorld());
    if (!ui) return true;
    const lantern::GameObject* area = m_inventoryArea.Get();
    for (const lantern::RaycastResult& hit : ui->RaycastAll(eventData.position)) {
        if (area && hit.gameObject.Get() == area) return false;
    }
    return true;
}

void ItemUI::CreatePreview() {
    // Removes a copy left from an earlier press, which would otherwise lose its only reference.
    DestroyPreview();
    auto* rect = GetComponent<lantern::RectTransform>();
    auto* image = GetComponent<lantern::Image>();
    lantern::Transform* parent = GetTransform().Parent();
    lantern::Transform* grandparent = parent ? parent->Parent() : nullptr;
    // The copy goes two levels up, out of the slot's own parent; a widget with only one ancestor
    // uses that one.
    if (!grandparent) grandparent = parent;
    lantern::RectTransform* under =
        grandparent ? grandparent->GetGameObject().GetComponent<lantern::RectTransform>() : nullptr;
    lantern::RectTransform& copy =
        lantern::CreateUiObject(GetWorld(), GetGameObject().Name(), under);
    copy.GetTransform().SetLocalScale(lantern::Vector3::One());
    if (rect) copy.SetSizeDelta(rect->Size());
    copy.GetTransform().SetPosition(GetTransform().Position());
    copy.GetTransform().SetAsLastSibling();
    auto* preview = copy.GetGameObject().AddComponent<lantern::Image>();
    if (image) preview->sprite = image->sprite;
    // The copy follows the pointer and would otherwise hide the slots and the bar area from the UI
    // raycasts.
    preview->raycastTarget = false;
    _previewImage = preview;
}

void ItemUI::DestroyPreview() {
    if (lantern::Image* preview = _previewImage.Get())
        GetWorld().Destroy(&preview->GetGameObject());
    _previewImage.Reset();
}

void ItemUI::OnPointerDown(lantern::PointerEventData& eventData) {
    if (eventData.pointerId == lantern::kMouseRightId) {
        OnThrow.Raise(this);
        return;
    }
    CreatePreview();
    // The widget itself moves with the pointer too, so it must not catch the raycasts meant for
    // the slot below; OnPointerUp and OnDisable turn this back on.
    if (auto* image = GetComponent<lantern::Image>()) image->raycastTarget = false;
    OnSelected.Raise(this);
    // An empty slot can be selected but starts no gesture, so its release moves and throws
    // nothing.
    if (!Empty()) _isDragging = true;
}

void ItemUI::OnBeginDrag(lantern::PointerEventData&) {
    if (Empty()) {
        _currentThrowTimer = -2;
        _isDragging = false;
    }
}

void ItemUI::OnDrag(lantern::PointerEventData& eventData) {
    if (Empty()) return;
    // Kept because OnUpdate and EndThrow raise aim events without a pointer event of their own.
    _currentPointerData = eventData;
    if (_isAiming) OnAiming.Raise(eventData);
    // Starts only from idle, so further drag events don't reset a running countdown.
    if (_currentThrowTimer < -1 && OutsideBar(eventData)) StartThrowTimer();
    const lantern::Vector3 at(eventData.position.x, eventData.position.y,
                              GetTransform().Position().z);
    GetTransform().SetPosition(at);
    if (lantern::Image* preview = _previewImage.Get()) preview->GetTransform().SetPosition(at);
}

void ItemUI::OnEndDrag(lantern::PointerEventData&) {
    // OnDrag moved the widget itself; local zero puts it back at its parent's origin.
    GetTransform().SetLocalPosition(lantern::Vector3::Zero());
}

void ItemUI::OnPointerEnter(lantern::PointerEventData&) {
    HoveredItem = this;
    HoveredItemIndex = m_slotIndex;
}

void ItemUI::OnPointerExit(lantern::PointerEventData& eventData) {
    if (HoveredItem && _isDragging && OutsideBar(eventData)) StartThrowTimer();
    HoveredItem.Reset();
    HoveredItemIndex = -1;
}

// The image and the copy are restored before the early return, since a press on an empty slot
// changes them as well.
void ItemUI::OnPointerUp(lantern::PointerEventData& eventData) {
    if (auto* image = GetComponent<lantern::Image>()) image->raycastTarget = true;
    DestroyPreview();
    if (!_isDragging) return;
    _isDragging = false;
    if (HoveredItem) {
        OnMove.Raise(this);
    } else if (OutsideBar(eventData)) {
        // Raised while _isAiming is still set, so a handler can tell an aimed throw from a plain
        // one; the aim ends only afterwards.
        OnThrow.Raise(this);
    }
    if (_isAiming) {
        _isAiming = false;
        OnEndAiming.Raise(_currentPointerData);
    }
    _currentThrowTimer = -2;
}

// Below -1 is idle, above 0 is counting, and the range between means time is up. From 1.0 with
// frames of 0.4 s the timer goes 0.6, 0.2, -0.2, and the next update begins the aim.
void ItemUI::OnUpdate() {
    if (_currentThrowTimer < -1) return;
    if (_currentThrowTimer > 0) {
        _currentThrowTimer -= GetWorld().GetTime().DeltaTime();
        return;
    }
    _currentThrowTimer = -2;
    _isAiming = true;
    OnBeginAiming.Raise(_currentPointerData);
}

// Raises neither OnMove nor OnThrow, so a gesture cut short leaves the item where it is.
void ItemUI::OnDisable() {
    // A slot hidden in the middle of a gesture drops its drag copy and ends its aim.
    DestroyPreview();
    if (auto* image = GetComponent<lantern::Image>()) image->raycastTarget = true;
    _isDragging = false;
    EndThrow();
}

}  // namespace Ferrowin::InventorySystem
