/*
 * Keeps a number inside a range, shows it through the anchors of the fill and the handle, and
 * turns pointer positions back into numbers. Changes made through the setters meet in Set, which
 * limits, compares, stores, redraws and then notifies. A press or drag runs through
 * UpdateFromPointer, SetNormalizedValue and SetValue to the same place, so it obeys the same
 * limits. The normalized value runs from minimum to maximum whatever the direction; reversal is
 * applied only where it becomes anchors or comes from the pointer.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace lantern {

void LanternBindEnum(TypeBuilder<SliderDirection>& type) {
    type.Name("Lantern.SliderDirection")
        .Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);
}

void Slider::Bind(TypeBuilder<Slider>& type) {
    type.Name("Lantern.Slider");
    type.Implements<DragHandler>();
    type.Implements<InitializePotentialDragHandler>();
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Field("direction", &Slider::direction);
    // These four are bound to the members themselves, not to the setters, so data stored through
    // them is not limited on the way in; OnCreate does that.
    type.Field("minValue", &Slider::m_minValue, Access::Private);
    type.Field("maxValue", &Slider::m_maxValue, Access::Private);
    type.Field("wholeNumbers", &Slider::m_wholeNumbers, Access::Private);
    type.Field("value", &Slider::m_value, Access::Private);
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Operation("SetValue", &Slider::SetValue);
    type.Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    type.Operation("SetNormalizedValue", &Slider::SetNormalizedValue);
    type.Operation("SetMinValue", &Slider::SetMinValue);
    type.Operation("SetMaxValue", &Slider::SetMaxValue);
}

// The result indexes a Vector2: 0 is x, 1 is y.
int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Limit(float value) const {
    // A range given backwards (min above max) still holds the value between the two.
    float v = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    // std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float limited = Limit(value);
    // Compared after limiting: at 10 in a range of 0 to 10, a request for 15 changes nothing and
    // raises no event.
    if (limited == m_value) return;
    m_value = limited;
    UpdateVisuals();
    // Raised last, so a listener that reads the slider finds the new value and anchors already in
    // place.
    if (notify) onValueChanged.Invoke(Arg{m_value});
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
    // Set returns early when the value is the same, so the anchors are refreshed here regardless,
    // for instance after `direction` was changed.
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    m_minValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    m_maxValue = value;
    // With a range of 0 to 10, lowering the maximum to 5 moves a value of 8 to 5 and raises the
    // event. A value of 3 stays and raises nothing, but its normalized position goes from 0.3 to
    // 0.6, which is why UpdateVisuals follows.
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Avoids dividing by zero. A backwards range needs no special case: from 10 to 0, a value of
    // 7.5 gives -2.5 / -10 = 0.25.
    if (m_minValue == m_maxValue) return 0;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = fill->AnchorMin();
        Vector2 max = fill->AnchorMax();
        min[axis] = Reversed() ? 1 - t : 0;
        max[axis] = Reversed() ? 1 : t;
        if (min != fill->AnchorMin() || max != fill->AnchorMax()) fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = handle->AnchorMin();
        Vector2 max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1 - t : t;
        if (min != handle->AnchorMin() || max != handle->AnchorMax()) handle->SetAnchors(min, max);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    // The span the pointer maps onto: the handle's parent, else the fill's parent, else the
    // slider itself.
    RectTransform* span = nullptr;
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (!span && part) span = part->ParentRect();
    }
    if (!span) span = GetGameObject().GetComponent<RectTransform>();
    if (!span) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*span, eventData.position, local))
        return;
    const lantern::Rect r = span->Rect();
    const int axis = Axis();
    const float length = axis == 0 ? r.width : r.height;
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(length > 0)) return;
    // Measured from the rectangle's low edge: with r.x = -100, a width of 200 and local.x = -40, t
    // is 60 / 200 = 0.3, or 0.7 when reversed.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base goes first, so an interactable control asks for the focus and shows the press
    // before the value jumps to the pointer.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    UpdateFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

// Designer data may hold a value outside the range: it is limited once, without the event.
void Slider::OnCreate() {
    m_value = Limit(m_value);
    UpdateVisuals();
}

}  // namespace lantern
