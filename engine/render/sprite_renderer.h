#pragma once
// Sprite renderers: a picture in the world (a painting, a digit of a code on a wall), drawn as a
// flat rectangle in the object's XY plane, seen from both sides, unlit but fogged.
// Its size is the sprite's pixels ÷ `pixelsPerUnit` metres, placed by the sprite's pivot, then
// scaled by the object. Materials in the list (an outline, a glow) draw over it.

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/ui/sprite.h"

namespace lantern {

class SpriteRenderer final : public Renderer {
    LANTERN_CLASS(SpriteRenderer, Renderer)
public:
    Sprite sprite;
    /// Tint of the picture (alpha blends).
    Color color = Color::White();
    /// Sprite pixels per metre.
    float pixelsPerUnit = 100;
    /// Mirror the picture left-right / top-bottom.
    bool flipX = false;
    bool flipY = false;

    /// Shows another sprite (for code: a digit of a sprite code).
    void SetSprite(const Sprite& value) { sprite = value; }

    /// The rectangle in the object's own space (metres, XY plane): min corner and size.
    Rect LocalRect() const;
    Bounds WorldBounds() const override;
};

}  // namespace lantern
