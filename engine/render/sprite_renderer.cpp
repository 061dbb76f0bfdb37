/*
 * Sizes a sprite in metres from its pixels and pivot, then turns that flat rectangle into a
 * world-space box.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace lantern {

void SpriteRenderer::Bind(TypeBuilder<SpriteRenderer>& type) {
    type.Name("Lantern.SpriteRenderer");
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
}

Rect SpriteRenderer::LocalRect() const {
    // This also keeps the division below away from zero.
    if (!sprite || pixelsPerUnit <= 0) return {};
    const Vector2 size = sprite.Size() / pixelsPerUnit;
    // A 200 × 100 pixel sprite at 100 pixels per unit is 2 × 1 m; pivot (0.5, 0.5) puts its min
    // corner at (−1, −0.5).
    return {-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
}

Bounds SpriteRenderer::WorldBounds() const {
    const Rect r = LocalRect();
    const Bounds local{{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0},
                       {r.width * 0.5f, r.height * 0.5f, 0}};
    return TransformBounds(GetTransform(), local);
}

}  // namespace lantern
