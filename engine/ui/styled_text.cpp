/*
 * Binds the fields this label adds to TextGraphic and sets its starting size.
 */
#include "engine/ui/styled_text.h"

namespace lantern {

void StyledText::Bind(TypeBuilder<StyledText>& type) {
    type.Name("Lantern.StyledText");
    type.Field("richText", &StyledText::richText);
    type.Field("wordWrapping", &StyledText::wordWrapping);
    type.Field("characterSpacing", &StyledText::characterSpacing);
    type.Field("lineSpacing", &StyledText::lineSpacing);
    type.Operation("SetText", &StyledText::SetText);
}

// Assigned in the body because an initializer list cannot name a base class's member.
StyledText::StyledText() { fontSize = 36; }

}  // namespace lantern
