/*
 * Describes the two text enums and the fields shared by the labels to the type system. The Bind
 * functions of Text and StyledText list only what each adds to these.
 */
#include "engine/ui/text_graphic.h"

namespace lantern {

// Names and enumerators are paired by hand, so a new alignment needs an entry here as well.
void LanternBindEnum(TypeBuilder<TextAlignment>& type) {
    type.Name("Lantern.TextAlignment")
        .Value("UpperLeft", TextAlignment::UpperLeft)
        .Value("UpperCenter", TextAlignment::UpperCenter)
        .Value("UpperRight", TextAlignment::UpperRight)
        .Value("MiddleLeft", TextAlignment::MiddleLeft)
        .Value("MiddleCenter", TextAlignment::MiddleCenter)
        .Value("MiddleRight", TextAlignment::MiddleRight)
        .Value("LowerLeft", TextAlignment::LowerLeft)
        .Value("LowerCenter", TextAlignment::LowerCenter)
        .Value("LowerRight", TextAlignment::LowerRight);
}

// Bold with italic is a value of its own, not a combination of flags.
void LanternBindEnum(TypeBuilder<FontStyle>& type) {
    type.Name("Lantern.FontStyle")
        .Value("Normal", FontStyle::Normal)
        .Value("Bold", FontStyle::Bold)
        .Value("Italic", FontStyle::Italic)
        .Value("BoldAndItalic", FontStyle::BoldAndItalic);
}

void TextGraphic::Bind(TypeBuilder<TextGraphic>& type) {
    type.Name("Lantern.TextGraphic");
    type.Field("text", &TextGraphic::text);
    type.Field("fontSize", &TextGraphic::fontSize);
    type.Field("fontStyle", &TextGraphic::fontStyle);
    type.Field("alignment", &TextGraphic::alignment);
}

}  // namespace lantern
