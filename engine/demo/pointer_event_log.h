#pragma once
// A debugging aid: logs the pointer notifications its object receives, one information line
// each: "[PointerEventLog] Slot1: PointerDown id -1 at (400, 300)". Drags are logged only with
// `logDrag` (there is one per moving frame).

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace lantern {

class PointerEventLog final : public Component,
                              public PointerEnterHandler,
                              public PointerExitHandler,
                              public PointerDownHandler,
                              public PointerUpHandler,
                              public PointerClickHandler,
                              public BeginDragHandler,
                              public DragHandler,
                              public EndDragHandler,
                              public DropHandler {
    LANTERN_CLASS(PointerEventLog, Component)
public:
    bool logDrag = false;

    void OnPointerEnter(PointerEventData& e) override { Write("PointerEnter", e); }
    void OnPointerExit(PointerEventData& e) override { Write("PointerExit", e); }
    void OnPointerDown(PointerEventData& e) override { Write("PointerDown", e); }
    void OnPointerUp(PointerEventData& e) override { Write("PointerUp", e); }
    void OnPointerClick(PointerEventData& e) override { Write("PointerClick", e); }
    void OnBeginDrag(PointerEventData& e) override { Write("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override {
        if (logDrag) Write("Drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Write("EndDrag", e); }
    void OnDrop(PointerEventData& e) override { Write("Drop", e); }

private:
    void Write(const char* kind, const PointerEventData& e) const;
};

}  // namespace lantern
