#pragma once
// Graphics: the UI objects that are drawn (images and text labels) and that pointers hit.
// A graphic needs a RectTransform on its object; its rectangle is what it covers.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace lantern {

class Canvas;
class RectTransform;

class Graphic : public Component {
    LANTERN_CLASS(Graphic, Component)
public:
    /// The colour (for images a tint of the sprite); alpha 0 hides it but it is still hit.
    Color color = Color::White();
    /// Whether pointers can hit it (and so stop at it).
    bool raycastTarget = true;

    /// A tint set by the control that uses this graphic (hover, press, disabled states);
    /// white when none. Not designer data.
    Color stateTint = Color::White();

    /// Its rectangle (null when its object has none).
    RectTransform* Rect() const;
    /// The root canvas it is drawn on, or null.
    lantern::Canvas* Canvas() const;
    /// The colour drawn: `color` × `stateTint`, alpha × the canvas groups' alpha.
    Color DrawColor() const;

    void OnCreate() override;

protected:
    Graphic() = default;
};

}  // namespace lantern
