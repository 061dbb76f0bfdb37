/*
 * Answers what preferred and minimum size an object asks for, by combining the components on that
 * object. Preferred sizes come from its layout elements first and fall back to its images; minimum
 * sizes come from layout elements alone. Nothing is stored, so each query reflects the current
 * fields and enabled states.
 */
#include "engine/ui/layout_element.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace lantern {

void LayoutElement::Bind(TypeBuilder<LayoutElement>& type) {
    type.Name("Lantern.LayoutElement");
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    type.Field("minWidth", &LayoutElement::minWidth);
    type.Field("minHeight", &LayoutElement::minHeight);
    type.Field("preferredWidth", &LayoutElement::preferredWidth);
    type.Field("preferredHeight", &LayoutElement::preferredHeight);
    type.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    type.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

namespace {

// The largest value set among the object's enabled layout elements; -1 when none is set.
template <typename Pick>
float Largest(const GameObject& object, Pick pick) {
    // Starting at -1 keeps "not set" apart from a set 0, a difference the preferred-size queries
    // depend on.
    float best = -1;
    for (const LayoutElement* e : object.GetComponents<LayoutElement>()) {
        // An element that ignores layout has its sizes skipped too, just like a disabled one.
        if (e->IsEnabled() && !e->ignoreLayout) best = std::max(best, pick(*e));
    }
    return best;
}

}  // namespace

// A layout element's value outranks what an image prefers.
float LayoutElement::PreferredWidthOf(const GameObject& object) {
    const float set = Largest(object, [](const LayoutElement& e) { return e.preferredWidth; });
    // A set 0 counts, so it can suppress the image's size. With elements of 40 and 60 and an image
    // 200 wide, the answer is 60; with both elements unset it is 200.
    if (set >= 0) return set;
    float best = 0;
    for (const Image* image : object.GetComponents<Image>()) {
        if (image->IsEnabled()) best = std::max(best, image->PreferredWidth());
    }
    return best;
}

float LayoutElement::PreferredHeightOf(const GameObject& object) {
    const float set = Largest(object, [](const LayoutElement& e) { return e.preferredHeight; });
    if (set >= 0) return set;
    float best = 0;
    for (const Image* image : object.GetComponents<Image>()) {
        if (image->IsEnabled()) best = std::max(best, image->PreferredHeight());
    }
    return best;
}

float LayoutElement::MinWidthOf(const GameObject& object) {
    // Turns the "not set" result of -1 into 0, so callers can use the minimum directly in
    // arithmetic.
    return std::max(0.0f, Largest(object, [](const LayoutElement& e) { return e.minWidth; }));
}

float LayoutElement::MinHeightOf(const GameObject& object) {
    return std::max(0.0f, Largest(object, [](const LayoutElement& e) { return e.minHeight; }));
}

}  // namespace lantern
