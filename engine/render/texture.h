#pragma once
// Textures: pictures of the content folder (PNG, JPEG, TGA, BMP through stb_image), or made in
// code, shared and immutable. Designer fields hold them as TextureRef, written in scene files as
// a path relative to content/ ("textures/painting.png"). A file's size is read when it is first
// named; its pixels are decoded the first time something draws it.

#include "engine/core/field_traits.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

class Texture;

/// A designer field holding a texture; null means "none".
using TextureRef = std::shared_ptr<const Texture>;

/// A picture: RGBA, 8 bits per channel, rows from the top.
class Texture {
public:
    /// A texture made in code from `width` × `height` RGBA pixels (rows from the top). Null,
    /// with `error` filled, when the sizes do not match the pixel count.
    static TextureRef Create(std::string name, int width, int height,
                             std::vector<std::uint8_t> rgba, std::string& error);

    /// A texture of the content folder by path relative to `contentRoot`. The file is checked
    /// (readable, a known image format) and kept for the rest of the run; null with `error`
    /// filled on failure.
    static TextureRef Load(const std::filesystem::path& contentRoot, const std::string& path,
                           std::string& error);
    /// Forgets every texture loaded by Load (textures still held stay valid).
    static void ClearCache();

    /// The file's stem, or the name given to Create.
    const std::string& Name() const { return m_name; }
    /// The content path it was loaded by; empty for textures made in code.
    const std::string& Path() const { return m_path; }
    /// Size in pixels.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// The RGBA pixels (rows from the top), decoded on first use. Empty (after one error line)
    /// when the file no longer decodes.
    const std::vector<std::uint8_t>& Pixels() const;

private:
    Texture() = default;
    std::string m_name;
    std::string m_path;
    std::filesystem::path m_file;
    int m_width = 0;
    int m_height = 0;
    mutable bool m_decoded = false;
    mutable std::vector<std::uint8_t> m_pixels;
};

/// Texture fields in designer data: a content path, or null.
template <>
struct FieldTraits<TextureRef> {
    static constexpr FieldShape kShape = FieldShape::Reference;
    static const TypeInfo* Type();
    static bool FromJson(TextureRef& f, const nlohmann::json& v, LoadContext& ctx,
                         std::string& error);
    static void Copy(TextureRef& dst, const TextureRef& src, CloneContext&) { dst = src; }
    /// The content path, or null (also for textures made in code).
    static void ToJson(const TextureRef& f, nlohmann::json& out);
    static void* Deref(TextureRef& f) { return const_cast<Texture*>(f.get()); }
};

}  // namespace lantern
