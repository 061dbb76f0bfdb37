/*
 * Loads pictures in two stages and shares them through a cache keyed by file path. Load reads only
 * the picture's size, and the first call to Pixels decodes the file. Textures made by Create
 * arrive with their pixels and bypass both the cache and the decoder. The field traits at the end
 * turn content paths into shared textures and back.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include <cstring>
#include <map>

namespace lantern {

namespace fs = std::filesystem;

namespace {
std::map<std::string, TextureRef>& Cache() {
    static std::map<std::string, TextureRef> cache;
    return cache;
}
}  // namespace

TextureRef Texture::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
                           std::string& error) {
    // Four bytes per pixel: a 2 × 2 picture needs exactly 16. Sizes are checked for sign first,
    // then widened before multiplying so that the product does not overflow int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "texture '" + name + "': " + std::to_string(rgba.size()) + " bytes for " +
                std::to_string(width) + " x " + std::to_string(height) + " RGBA pixels";
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_name = std::move(name);
    texture->m_width = width;
    texture->m_height = height;
    texture->m_pixels = std::move(rgba);
    // Keeps Pixels() from trying to decode a file that this texture does not have.
    texture->m_decoded = true;
    return texture;
}

TextureRef Texture::Load(const fs::path& contentRoot, const std::string& path, std::string& error) {
    // Normalising lets "a/../b.png" and "b.png" share one cache entry. Path() then keeps the
    // spelling of whichever call loaded it first.
    const fs::path file = (contentRoot / path).lexically_normal();
    auto& cache = Cache();
    // A hit returns before the disk is touched, so later changes to the file go unnoticed here.
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;

    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no texture '" + path + "' in " + contentRoot.string();
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.c_str(), &w, &h, &channels)) {
        error =
            file.string() + ": not a picture stb_image can read (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_name = file.stem().string();
    texture->m_path = path;
    texture->m_file = file;
    texture->m_width = w;
    texture->m_height = h;
    // Only successes are cached; a failed path is tried again on the next call.
    cache.emplace(file.string(), texture);
    return texture;
}

void Texture::ClearCache() { Cache().clear(); }

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (m_decoded) return m_pixels;
    // Set before decoding, so a failure is logged once and later calls return the empty pixels at
    // once.
    m_decoded = true;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever channels the file holds.
    stbi_uc* data = stbi_load(m_file.c_str(), &w, &h, &channels, 4);
    // Width() and Height() were already handed out from the first read, so a picture of another
    // size is refused rather than paired with them.
    if (!data || w != m_width || h != m_height) {
        Log::Error("[Texture] {0}: cannot be decoded ({1})", m_file.string(),
                   data ? "its size changed" : stbi_failure_reason());
        if (data) stbi_image_free(data);
        return m_pixels;
    }
    m_pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return m_pixels;
}

// ---- field traits ----

const TypeInfo* FieldTraits<TextureRef>::Type() {
    // The static initialiser runs the lookup and rename once; later calls reuse the pointer.
    static const TypeInfo* type = [] {
        TypeOf<Texture>();
        TypeInfo* info = TypeRegistry::Instance().FindMutable(typeid(Texture));
        TypeRegistry::Instance().Rename(*info, "Lantern.Texture");
        return info;
    }();
    return type;
}

bool FieldTraits<TextureRef>::FromJson(TextureRef& f, const nlohmann::json& v, LoadContext& ctx,
                                       std::string& error) {
    if (v.is_null()) {
        f.reset();
        return true;
    }
    if (!v.is_string()) {
        error = std::string("expected a texture path, found ") + detail::JsonKindName(v);
        return false;
    }
    TextureRef texture = Texture::Load(ctx.ContentRoot(), v.get<std::string>(), error);
    // On failure `f` keeps its previous value; it is replaced only once loading succeeds.
    if (!texture) return false;
    f = std::move(texture);
    return true;
}

void FieldTraits<TextureRef>::ToJson(const TextureRef& f, nlohmann::json& out) {
    out = f && !f->Path().empty() ? nlohmann::json(f->Path()) : nlohmann::json(nullptr);
}

}  // namespace lantern
