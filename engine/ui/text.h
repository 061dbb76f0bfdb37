#pragma once
// The basic text label: one font, one size, one style.

#include "engine/ui/text_graphic.h"

namespace lantern {

class Text final : public TextGraphic {
    LANTERN_CLASS(Text, TextGraphic)
public:
    Text();

    /// Sets `text` (for scene wiring).
    void SetText(const std::string& value) { text = value; }
};

}  // namespace lantern
