#include "engine/ui/text.h"

namespace lantern {

void Text::Bind(TypeBuilder<Text>& type) {
    type.Name("Lantern.Text");
    type.Operation("SetText", &Text::SetText);
}

// A basic label starts dark grey at 14 units.
Text::Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

}  // namespace lantern
