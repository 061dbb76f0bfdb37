#pragma once
// What both kinds of text label have in common: the text, its size, style and alignment.
// The two kinds (Text, the basic label, and StyledText, the richer one) are separate classes:
// code that collects labels asks for one kind or the other.

#include <string>

#include "engine/ui/graphic.h"

namespace lantern {

/// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class TextGraphic : public Graphic {
    LANTERN_CLASS(TextGraphic, Graphic)
public:
    /// UTF-8 text; "\n" breaks lines.
    std::string text;
    /// Height of a line in canvas units.
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;

protected:
    TextGraphic() = default;
};

void LanternBindEnum(TypeBuilder<TextAlignment>& type);
void LanternBindEnum(TypeBuilder<FontStyle>& type);

}  // namespace lantern
