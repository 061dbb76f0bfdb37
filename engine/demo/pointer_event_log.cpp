/*
 * Funnels nine kinds of pointer notification into one log format: the inline handlers in the class
 * pass their kind and event to Write, which adds the object's name.
 */
#include "engine/demo/pointer_event_log.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace lantern {

void PointerEventLog::Bind(TypeBuilder<PointerEventLog>& type) {
    type.Name("Lantern.PointerEventLog");
    // This list mirrors the handler interfaces in the class's base list; keep the two in step when
    // adding one.
    type.Implements<PointerEnterHandler>();
    type.Implements<PointerExitHandler>();
    type.Implements<PointerDownHandler>();
    type.Implements<PointerUpHandler>();
    type.Implements<PointerClickHandler>();
    type.Implements<BeginDragHandler>();
    type.Implements<DragHandler>();
    type.Implements<EndDragHandler>();
    type.Implements<DropHandler>();
    type.Field("logDrag", &PointerEventLog::logDrag);
}

void PointerEventLog::Write(const char* kind, const PointerEventData& e) const {
    Log::Info("[PointerEventLog] {0}: {1} id {2} at ({3}, {4})", GetGameObject().Name(), kind,
              e.pointerId, e.position.x, e.position.y);
}

}  // namespace lantern
