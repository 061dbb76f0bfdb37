#pragma once
// The styled text label: rich-text tags, word wrapping, spacing. Starts white at 36 units.

#include "engine/ui/text_graphic.h"

namespace lantern {

class StyledText final : public TextGraphic {
    LANTERN_CLASS(StyledText, TextGraphic)
public:
    StyledText();

    /// Whether tags like <b>, <i>, <color=#ff0000> in `text` style it.
    bool richText = true;
    /// Whether long lines wrap at the rectangle's width.
    bool wordWrapping = true;
    /// Extra space between characters, in hundredths of the font size.
    float characterSpacing = 0;
    /// Extra space between lines, in hundredths of the font size.
    float lineSpacing = 0;

    /// Sets `text` (for scene wiring).
    void SetText(const std::string& value) { text = value; }
};

}  // namespace lantern
