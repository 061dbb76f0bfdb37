#pragma once
// Sliders: a value between `minValue` and `maxValue` (whole numbers only, if asked), set by
// pressing and dragging along the slider or by code. `onValueChanged` (with the new value) is
// raised only when the value actually changes.

#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace lantern {

class RectTransform;

/// Which way the value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public DragHandler, public InitializePotentialDragHandler {
    LANTERN_CLASS(Slider, Selectable)
public:
    /// The fill that grows with the value (its anchors are set along the slider's axis).
    Ref<RectTransform> fillRect;
    /// The handle that sits at the value (its anchors are set along the slider's axis); the
    /// handle's parent is the span the pointer maps onto.
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Raised with the new value (a float argument) when it changes.
    InspectorEvent onValueChanged;

    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    bool WholeNumbers() const { return m_wholeNumbers; }
    /// Each re-applies the value to the new range (raising the change event if it moves).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float Value() const { return m_value; }
    /// Sets the value (limited to the range, rounded if whole numbers); raises onValueChanged
    /// if it differs from the present value.
    void SetValue(float value);
    /// The same without raising the event.
    void SetValueWithoutNotify(float value);
    /// The value as 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnCreate() override;

private:
    void Set(float value, bool notify);
    float Limit(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;

    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
};

void LanternBindEnum(TypeBuilder<SliderDirection>& type);

}  // namespace lantern
