#pragma once
// Selectables: the base of the controls (buttons, sliders, drop-downs, text fields). A
// selectable tracks the pointer over it and pressing it, can hold the input focus (the UI
// system's selected object: pressing it selects it), and tints its target graphic by state.
// It reacts only while interactable: its own flag and every canvas group above allow it.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_handlers.h"

namespace lantern {

class Graphic;
class InputSystem;

/// Tints of a control's target graphic by state.
struct ColorBlock {
    LANTERN_STRUCT(ColorBlock, void)
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// How a control shows its state.
enum class SelectableTransition { None, ColorTint };

/// A control's state, in the order it shows them (the first that holds wins).
enum class SelectionState { Disabled, Pressed, Selected, Highlighted, Normal };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
    LANTERN_CLASS(Selectable, Component)
public:
    /// The control's own interactable flag (canvas groups above may still forbid it).
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted by state; usually the control's own background image.
    Ref<Graphic> targetGraphic;

    /// Whether it reacts now: enabled on an active object, its flag set, and canvas groups allow.
    bool IsInteractable() const;
    /// Sets `interactable` (for scene wiring).
    void SetInteractable(bool value) { interactable = value; }
    /// Gives this control the input focus.
    void Select();
    /// Whether it holds the input focus.
    bool IsSelected() const;
    SelectionState CurrentState() const;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    /// The UI system tells a control when it gains and loses the focus.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Called in step 1 of every frame for the selected control, after pointer dispatch:
    /// keyboard and game-pad input for it (submit, typing).
    virtual void OnSelectedInput(InputSystem& /*input*/) {}

    void OnLateUpdate() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    /// Applies the state's tint to the target graphic.
    void UpdateTint();

    bool m_pointerInside = false;
    bool m_pointerDown = false;
};

/// The named input button that presses the focused control ("Submit").
inline constexpr const char* kSubmitButton = "Submit";
/// Whether Submit went down this frame: the named button when the input map has it, else
/// Return or KeypadEnter.
bool SubmitWentDown(const InputSystem& input);

void LanternBindEnum(TypeBuilder<SelectableTransition>& type);

}  // namespace lantern
