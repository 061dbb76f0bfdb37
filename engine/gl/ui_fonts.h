#pragma once
// The UI's fonts in the Dear ImGui atlas: DejaVu Sans regular and bold at a few pixel sizes,
// each with the Latin and Cyrillic glyphs. Text is drawn from the nearest size at or above the
// size asked for, scaled down. Internal to the renderer.

#include <imgui.h>

namespace lantern {

/// The atlas font for text `pixelSize` pixels high (bold falls back to regular when the bold
/// file was not found). Null when the atlas holds no UI fonts.
ImFont* PickUiFont(const ImFontAtlas& atlas, float pixelSize, bool bold);

}  // namespace lantern
