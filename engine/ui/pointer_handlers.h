#pragma once
// Pointer notifications a component receives by implementing these interfaces (several may be
// implemented by one component). They arrive in step 1 of the frame, from the UI system:
//   enter / exit      the pointer came over / left the object (or a child of it)
//   down / up         pressed over it / released after pressing it
//   click             released over the object it was pressed on, without a drag elsewhere
//   initialize drag   pressed over a draggable object (before any movement)
//   begin drag, drag, end drag   moved farther than the drag threshold, every later movement,
//                     the release (after up)
//   drop              released over it while dragging something
// Down, click, drag and drop go to the nearest object, from the hit one up its parents, that
// has a handler of the kind; enter and exit go to every object of the hovered chain.

#include "engine/core/type_of.h"
#include "engine/ui/pointer_event_data.h"

namespace lantern {

#define LANTERN_POINTER_HANDLER(Name, Method)                 \
    class Name {                                              \
        LANTERN_STRUCT(Name, void)                            \
        virtual ~Name() = default;                            \
        virtual void Method(PointerEventData& eventData) = 0; \
    };

LANTERN_POINTER_HANDLER(PointerEnterHandler, OnPointerEnter)
LANTERN_POINTER_HANDLER(PointerExitHandler, OnPointerExit)
LANTERN_POINTER_HANDLER(PointerDownHandler, OnPointerDown)
LANTERN_POINTER_HANDLER(PointerUpHandler, OnPointerUp)
LANTERN_POINTER_HANDLER(PointerClickHandler, OnPointerClick)
LANTERN_POINTER_HANDLER(InitializePotentialDragHandler, OnInitializePotentialDrag)
LANTERN_POINTER_HANDLER(BeginDragHandler, OnBeginDrag)
LANTERN_POINTER_HANDLER(DragHandler, OnDrag)
LANTERN_POINTER_HANDLER(EndDragHandler, OnEndDrag)
LANTERN_POINTER_HANDLER(DropHandler, OnDrop)

#undef LANTERN_POINTER_HANDLER

}  // namespace lantern
