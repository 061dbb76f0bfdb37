/*
 * Binds the sprite's fields and converts sprites from and to JSON. A plain path, or an object
 * without "rect", has its size read from the image file; an object with "rect" is taken at its
 * word and the file is not opened here. Writing goes through the registered fields, with null for
 * an unset sprite.
 */
#include "engine/ui/sprite.h"

#include <nlohmann/json.hpp>

#include <stb_image.h>

namespace lantern {

void Sprite::Bind(TypeBuilder<Sprite>& type) {
    type.Name("Lantern.Sprite");
    type.Field("texture", &Sprite::texture);
    type.Field("rect", &Sprite::rect);
    type.Field("pivot", &Sprite::pivot);
}

bool Sprite::FromImage(const std::filesystem::path& file, std::string texture, Sprite& out,
                       std::string& error) {
    int width = 0, height = 0, channels = 0;
    // stbi_info reads the dimensions without decoding the pixels. On failure `out` has not been
    // touched yet.
    if (!stbi_info(file.string().c_str(), &width, &height, &channels)) {
        error = "cannot read the image " + file.string() + " (" + stbi_failure_reason() + ")";
        return false;
    }
    out = Sprite{};
    out.texture = std::move(texture);
    out.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    return true;
}

bool FieldTraits<Sprite>::FromJson(Sprite& f, const nlohmann::json& v, LoadContext& ctx,
                                   std::string& error) {
    if (v.is_null()) {
        f = Sprite{};
        return true;
    }
    if (v.is_string()) {
        const std::string texture = v.get<std::string>();
        return Sprite::FromImage(ctx.ContentRoot() / texture, texture, f, error);
    }
    if (!v.is_object()) {
        error = std::string("expected a texture path or {\"texture\", \"rect\"}, found ") +
                detail::JsonKindName(v);
        return false;
    }
    if (!v.contains("texture") || !v["texture"].is_string()) {
        error = "a sprite needs \"texture\": a path relative to content/";
        return false;
    }
    Sprite sprite;
    const std::string texture = v["texture"].get<std::string>();
    // This must come before the other fields are read: FromImage resets the whole sprite, so a
    // "pivot" read earlier would fall back to the centre.
    if (!v.contains("rect")) {
        // The whole image.
        if (!Sprite::FromImage(ctx.ContentRoot() / texture, texture, sprite, error)) return false;
    } else {
        sprite.texture = texture;
    }
    // Texture, rect and pivot go through the registered fields; unknown keys are errors.
    nlohmann::json rest = v;
    // The texture is already set on both branches, so only the remaining keys go on.
    rest.erase("texture");
    if (!detail::FieldsFromJson(TypeOf<Sprite>(), &sprite, rest, ctx, error)) return false;
    if (sprite.rect.width < 0 || sprite.rect.height < 0) {
        error = "a sprite's \"rect\" needs a width and height of 0 or more";
        return false;
    }
    // Assigned only after every check has passed, so failing input leaves the caller's sprite
    // unchanged.
    f = std::move(sprite);
    return true;
}

void FieldTraits<Sprite>::ToJson(const Sprite& f, nlohmann::json& out) {
    if (!f.IsSet()) {
        out = nullptr;
        return;
    }
    detail::FieldsToJson(TypeOf<Sprite>(), &f, out);
}

}  // namespace lantern
