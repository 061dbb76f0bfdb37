/*
 * Fills a Dear ImGui atlas with regular and bold faces at fixed pixel sizes, then picks among them
 * for a wanted size. The two halves are tied by the font's config name: building writes the style
 * into it and picking searches for it. Building must succeed before picking, since the metrics
 * used come from the built atlas.
 */
#include "engine/gl/ui_fonts.h"

#include "engine/gl/render_system.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace lantern {

namespace {

constexpr float kRegularSizes[] = {16, 32, 64};
constexpr float kBoldSizes[] = {32, 64};

/// Basic Latin, Latin-1, general punctuation (dashes, quotes, ellipsis), the numero sign and the
/// Cyrillic blocks: what Russian and English texts use.
const ImWchar* GlyphRanges() {
    // ImGui keeps this pointer until the atlas is built, so the array must be static. It is read
    // as pairs of first and last code point, ended by a zero.
    static const ImWchar ranges[] = {
        0x0020, 0x00FF,  // Basic Latin, Latin-1 Supplement («» included)
        0x0400, 0x052F,  // Cyrillic, Cyrillic Supplement
        0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
        0x2116, 0x2116,  // №
        0x20BD, 0x20BD,  // ruble sign
        0,
    };
    return ranges;
}

// Relies on the name that BuildUiFontAtlas writes, such as "DejaVuSans Bold 32". A font without
// config data counts as regular.
bool IsBold(const ImFont& font) {
    return font.ConfigData && std::strstr(font.ConfigData->Name, "Bold") != nullptr;
}

}  // namespace

bool BuildUiFontAtlas(ImFontAtlas& atlas, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(RenderSystem::kFontPath, ec)) {
        error = fmt::format("the UI font {0} is missing (Debian package fonts-dejavu-core)",
                            RenderSystem::kFontPath);
        return false;
    }
    auto add = [&](const char* file, float size, const char* style) {
        ImFontConfig config;
        // Large sizes need no horizontal oversampling; it would only grow the atlas.
        config.OversampleH = size < 24 ? 2 : 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        std::snprintf(config.Name, sizeof(config.Name), "DejaVuSans %s %d", style,
                      static_cast<int>(size));
        return atlas.AddFontFromFileTTF(file, size, &config, GlyphRanges()) != nullptr;
    };
    for (float size : kRegularSizes) {
        if (!add(RenderSystem::kFontPath, size, "Regular")) {
            error = fmt::format("the UI font {0} cannot be read", RenderSystem::kFontPath);
            return false;
        }
    }
    // Bold is optional: a missing file or a failed add is no error, and PickUiFont then uses
    // regular.
    if (std::filesystem::is_regular_file(RenderSystem::kBoldFontPath, ec)) {
        for (float size : kBoldSizes) add(RenderSystem::kBoldFontPath, size, "Bold");
    }
    if (!atlas.Build()) {
        error = "the UI font atlas cannot be built";
        return false;
    }
    return true;
}

ImFont* PickUiFont(const ImFontAtlas& atlas, float pixelSize, bool bold) {
    ImFont* best = nullptr;
    ImFont* largest = nullptr;
    // The second pass runs only if the first met no font of the wanted weight. Regular text of 20
    // pixels gets the 32 face; 100 pixels exceeds them all and gets 64, scaled up.
    for (int pass = 0; pass < 2 && !best; ++pass) {
        const bool wantBold = bold && pass == 0;
        for (ImFont* font : atlas.Fonts) {
            if (IsBold(*font) != wantBold) continue;
            if (!largest || font->FontSize > largest->FontSize) largest = font;
            if (font->FontSize >= pixelSize && (!best || font->FontSize < best->FontSize))
                best = font;
        }
        if (!best && largest) best = largest;
    }
    return best;
}

}  // namespace lantern
