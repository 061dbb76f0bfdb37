#pragma once
// Buttons: a click (or Submit while it has the focus) raises `onClick` when interactable.
// Code listens through onClick.AddListener.

#include "engine/core/inspector_event.h"
#include "engine/ui/selectable.h"

namespace lantern {

class Button final : public Selectable, public PointerClickHandler {
    LANTERN_CLASS(Button, Selectable)
public:
    /// Raised on a left click or Submit while interactable.
    InspectorEvent onClick;

    /// Clicks the button as a pointer would (nothing unless active and interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelectedInput(InputSystem& input) override;
};

}  // namespace lantern
