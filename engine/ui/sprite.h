#pragma once
// Sprites: a rectangle of pixels from a texture, by path. In scene files a sprite is a texture
// path relative to content/ (the whole image: its size is read from the file) or an object
// {"texture": "textures/ui/atlas.png", "rect": [x, y, width, height], "pivot": [0.5, 0.5]}
// with the rectangle in pixels from the image's bottom-left corner; null is no sprite.

#include <filesystem>
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/type_of.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace lantern {

struct Sprite {
    LANTERN_STRUCT(Sprite, void)
    /// The image file, relative to content/; empty for no sprite.
    std::string texture;
    /// The sprite's pixels inside the image.
    lantern::Rect rect;
    /// Fractions of the rectangle (0.5, 0.5 is its centre).
    Vector2 pivot{0.5f, 0.5f};

    /// Whether a texture is set.
    bool IsSet() const { return !texture.empty(); }
    explicit operator bool() const { return IsSet(); }
    /// The rectangle's size in pixels.
    Vector2 Size() const { return rect.Size(); }

    /// The whole of an image file (`file` is read for its size; `texture` is what the sprite
    /// stores). False with `error` when the image cannot be read.
    static bool FromImage(const std::filesystem::path& file, std::string texture, Sprite& out,
                          std::string& error);

    bool operator==(const Sprite& other) const {
        return texture == other.texture && rect == other.rect && pivot == other.pivot;
    }
};

template <>
struct FieldTraits<Sprite> : detail::CopyByValue<Sprite> {
    static constexpr FieldShape kShape = FieldShape::Value;
    static const TypeInfo* Type() { return &TypeOf<Sprite>(); }
    static bool FromJson(Sprite& f, const nlohmann::json& v, LoadContext& ctx, std::string& error);
    static void ToJson(const Sprite& f, nlohmann::json& out);
};

}  // namespace lantern
