/*
 * Turns a left click, or Submit while the button is selected, into an `onClick` event. Both paths
 * go through Press, so its interactable check covers them as well as direct calls.
 */
#include "engine/ui/button.h"

namespace lantern {

void Button::Bind(TypeBuilder<Button>& type) {
    type.Name("Lantern.Button");
    type.Implements<PointerClickHandler>();
    type.Field("onClick", &Button::onClick);
    type.Operation("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::OnSelectedInput(InputSystem& input) {
    if (SubmitWentDown(input)) Press();
}

}  // namespace lantern
