#pragma once
// Turns the retained UI (the UI system's draw list) and the immediate-mode labels into Dear
// ImGui draw-list commands. Internal to the renderer.

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/text_graphic.h"

#include <string_view>

struct ImDrawList;
struct ImFontAtlas;

namespace lantern {

class BlurPass;
class GpuResources;
class World;

/// How one block of text is laid out.
struct TextLayout {
    std::string_view text;
    float pixelSize = 14;  ///< line height asked for, pixels
    float unitScale = 1;   ///< pixels per canvas unit (for <size=N> tags)
    FontStyle style = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;
    Color color = Color::White();
    bool richText = false;       ///< <b>, <i>, <color=...>, <size=...> tags
    bool wrap = false;           ///< break lines at the rectangle's width
    float characterSpacing = 0;  ///< extra pixels after each character
    float lineSpacing = 0;       ///< extra pixels between lines
};

class UiPainter {
public:
    UiPainter(GpuResources& gpu, BlurPass& blur) : m_gpu(gpu), m_blur(blur) {}

    /// Draws the world's UI into `list` for a `width` × `height` pixel screen. Returns the
    /// number of graphics drawn.
    int Paint(World& world, ImDrawList& list, const ImFontAtlas& atlas, int width, int height);

    /// Draws text inside `rect` (pixels, origin bottom-left) of a screen `height` pixels high.
    static void DrawText(ImDrawList& list, const ImFontAtlas& atlas, const TextLayout& layout,
                         const Rect& rect, float screenHeight);

private:
    GpuResources& m_gpu;
    BlurPass& m_blur;
};

}  // namespace lantern
