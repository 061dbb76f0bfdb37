/*
 * Registers a "Lantern."-prefixed type name for each pointer handler interface, one Bind per class
 * that LANTERN_POINTER_HANDLER declares. No fields are bound, because the interfaces hold no data.
 * Event dispatch does not use these names: PointerInput recognises a handler by dynamic_cast, so
 * changing a name here changes the registered type name and not which component receives an event.
 */
#include "engine/ui/pointer_handlers.h"

namespace lantern {

void PointerEnterHandler::Bind(TypeBuilder<PointerEnterHandler>& type) {
    type.Name("Lantern.PointerEnterHandler");
}
void PointerExitHandler::Bind(TypeBuilder<PointerExitHandler>& type) {
    type.Name("Lantern.PointerExitHandler");
}
void PointerDownHandler::Bind(TypeBuilder<PointerDownHandler>& type) {
    type.Name("Lantern.PointerDownHandler");
}
void PointerUpHandler::Bind(TypeBuilder<PointerUpHandler>& type) {
    type.Name("Lantern.PointerUpHandler");
}
void PointerClickHandler::Bind(TypeBuilder<PointerClickHandler>& type) {
    type.Name("Lantern.PointerClickHandler");
}
void InitializePotentialDragHandler::Bind(TypeBuilder<InitializePotentialDragHandler>& type) {
    type.Name("Lantern.InitializePotentialDragHandler");
}
void BeginDragHandler::Bind(TypeBuilder<BeginDragHandler>& type) {
    type.Name("Lantern.BeginDragHandler");
}
void DragHandler::Bind(TypeBuilder<DragHandler>& type) { type.Name("Lantern.DragHandler"); }
void EndDragHandler::Bind(TypeBuilder<EndDragHandler>& type) {
    type.Name("Lantern.EndDragHandler");
}
void DropHandler::Bind(TypeBuilder<DropHandler>& type) { type.Name("Lantern.DropHandler"); }

}  // namespace lantern
