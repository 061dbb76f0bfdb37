/*
 * Reduces a control's pointer flags, focus and interactable rules to one state, and that state to
 * one tint. The pointer handlers set m_pointerInside and m_pointerDown, CurrentState weighs them
 * in a fixed order, and UpdateTint writes the result into the target graphic's stateTint. The
 * focus is not stored here: UiSystem holds it as a game object, and Select and IsSelected go
 * through it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<SelectableTransition>& type) {
    type.Name("Lantern.SelectableTransition")
        .Value("None", SelectableTransition::None)
        .Value("ColorTint", SelectableTransition::ColorTint);
}

// The conditional operator binds more loosely than ||, so both key checks belong to the fallback.
// When the input map has the button, neither key is read.
bool SubmitWentDown(const InputSystem& input) {
    return input.HasButton(kSubmitButton)
               ? input.GetButtonDown(kSubmitButton)
               : input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::KeypadEnter);
}

void ColorBlock::Bind(TypeBuilder<ColorBlock>& type) {
    type.Name("Lantern.ColorBlock");
    type.Field("normalColor", &ColorBlock::normalColor);
    type.Field("highlightedColor", &ColorBlock::highlightedColor);
    type.Field("pressedColor", &ColorBlock::pressedColor);
    type.Field("selectedColor", &ColorBlock::selectedColor);
    type.Field("disabledColor", &ColorBlock::disabledColor);
}

void Selectable::Bind(TypeBuilder<Selectable>& type) {
    type.Name("Lantern.Selectable");
    type.Implements<PointerEnterHandler>();
    type.Implements<PointerExitHandler>();
    type.Implements<PointerDownHandler>();
    type.Implements<PointerUpHandler>();
    type.Field("interactable", &Selectable::interactable);
    type.Field("transition", &Selectable::transition);
    type.Field("colors", &Selectable::colors);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Operation("Select", &Selectable::Select);
    type.Operation("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() &&
           CanvasGroup::EffectOn(GetGameObject()).interactable;
}

// The focus goes to the game object, so every Selectable on that object then counts as selected.
// Without a UiSystem in the world this does nothing.
void Selectable::Select() {
    if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->SetSelected(&GetGameObject());
}

bool Selectable::IsSelected() const {
    const UiSystem* ui = UiSystem::Of(GetWorld());
    return ui && ui->Selected() == &GetGameObject();
}

SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Both flags are needed: if the pointer slides off while held, the state drops to Selected or
    // Normal, and it returns to Pressed when the pointer comes back.
    if (m_pointerDown && m_pointerInside) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    if (transition != SelectableTransition::ColorTint) {
        // White leaves the graphic's own colour as it is, because the draw list multiplies the
        // two.
        graphic->stateTint = Color::White();
        return;
    }
    switch (CurrentState()) {
        case SelectionState::Disabled:
            graphic->stateTint = colors.disabledColor;
            break;
        case SelectionState::Pressed:
            graphic->stateTint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            graphic->stateTint = colors.selectedColor;
            break;
        case SelectionState::Highlighted:
            graphic->stateTint = colors.highlightedColor;
            break;
        case SelectionState::Normal:
            graphic->stateTint = colors.normalColor;
            break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when the control is not interactable; CurrentState still answers Disabled
    // first.
    m_pointerDown = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    m_pointerDown = false;
    UpdateTint();
}

// Canvas groups and the focus change without telling the control: the tint follows each frame.
void Selectable::OnLateUpdate() { UpdateTint(); }

void Selectable::OnDisable() {
    // Cleared so that a control enabled again does not start out hovered or pressed.
    m_pointerInside = false;
    m_pointerDown = false;
    if (IsSelected()) {
        if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->SetSelected(nullptr);
    }
    // The resting tint is written directly, since UpdateTint would choose disabledColor for a
    // component that is not active and enabled.
    if (Graphic* graphic = targetGraphic.Get()) {
        graphic->stateTint =
            transition == SelectableTransition::ColorTint ? colors.normalColor : Color::White();
    }
}

}  // namespace lantern
