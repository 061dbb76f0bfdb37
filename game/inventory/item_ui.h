#pragma once
// One slot widget of the inventory bar and its pointer gestures.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handlers.h"

namespace lantern {
class GameObject;
class Image;
}  // namespace lantern

namespace Ferrowin::InventorySystem {

/// A slot widget (an image under the bar's `itemsRoot`). Pressing selects it (and picks up a
/// drag copy of its icon); dropping it on another slot moves it there; releasing it outside
/// the bar throws its item; keeping it outside the bar for the bar's throw timer first turns
/// the gesture into an aimed throw (begin, aiming, end events with the pointer record). A
/// right click throws at once. The bar gives each widget its index and area at its first
/// frame.
class ItemUI : public lantern::Component,
               public lantern::PointerDownHandler,
               public lantern::PointerUpHandler,
               public lantern::BeginDragHandler,
               public lantern::EndDragHandler,
               public lantern::DragHandler,
               public lantern::PointerEnterHandler,
               public lantern::PointerExitHandler {
    LANTERN_CLASS(ItemUI, lantern::Component)
public:
    lantern::Event<ItemUI*> OnSelected;
    lantern::Event<ItemUI*> OnThrow;
    lantern::Event<ItemUI*> OnMove;
    lantern::Event<const lantern::PointerEventData&> OnBeginAiming;
    lantern::Event<const lantern::PointerEventData&> OnAiming;
    lantern::Event<const lantern::PointerEventData&> OnEndAiming;

    /// The slot currently under the pointer (shared by all slots), and its index; -1 after
    /// the pointer left a slot.
    static lantern::Ref<ItemUI> HoveredItem;
    static int HoveredItemIndex;

    /// Id of the item shown; "" for an empty slot.
    const std::string& ItemID() const { return m_itemId; }
    void SetItemID(std::string id) { m_itemId = std::move(id); }
    bool Empty() const { return m_itemId.empty(); }
    int InventorySlotIndex() const { return m_slotIndex; }
    void SetInventorySlotIndex(int index) { m_slotIndex = index; }
    lantern::GameObject* InventoryArea() const { return m_inventoryArea.Get(); }
    void SetInventoryArea(lantern::GameObject* area) { m_inventoryArea = area; }
    /// The slot's frame, coloured normal or selected.
    lantern::Image* Frame() const { return frame.Get(); }
    /// The drag copy while the slot is pressed, else null.
    lantern::Image* PreviewImage() const { return _previewImage.Get(); }
    bool IsDragging() const { return _isDragging; }
    bool IsAiming() const { return _isAiming; }

    /// Starts the aim countdown (the bar's throw timer).
    void StartThrowTimer();
    /// Ends an aimed throw (raising OnEndAiming with the last pointer record) and idles the
    /// countdown.
    void EndThrow();

    void OnPointerDown(lantern::PointerEventData& eventData) override;
    void OnPointerUp(lantern::PointerEventData& eventData) override;
    void OnBeginDrag(lantern::PointerEventData& eventData) override;
    void OnEndDrag(lantern::PointerEventData& eventData) override;
    void OnDrag(lantern::PointerEventData& eventData) override;
    void OnPointerEnter(lantern::PointerEventData& eventData) override;
    void OnPointerExit(lantern::PointerEventData& eventData) override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// Whether none of the UI objects under the pointer is the bar area.
    bool OutsideBar(const lantern::PointerEventData& eventData) const;
    void CreatePreview();
    void DestroyPreview();

    std::string m_itemId;
    int m_slotIndex = 0;
    lantern::Ref<lantern::GameObject> m_inventoryArea;
    lantern::Ref<lantern::Image> frame;
    bool _isDragging = false;
    /// Below -1 the countdown is idle (the idle mark is -2).
    float _currentThrowTimer = -2;
    lantern::Ref<lantern::Image> _previewImage;
    lantern::PointerEventData _currentPointerData;
    bool _isAiming = false;
};

}  // namespace Ferrowin::InventorySystem
