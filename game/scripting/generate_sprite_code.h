#pragma once
// A sprite code: a row of pictures in the level showing a number drawn at random when the scene
// loads, one digit 1-9 per picture, most significant first.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

namespace lantern {
class SpriteRenderer;
}

class GenerateSpriteCode : public lantern::Component {
    LANTERN_CLASS(GenerateSpriteCode, lantern::Component)
public:
    /// The sprite at index d pictures the digit d; at least two (0 is never drawn).
    std::vector<lantern::Sprite> spriteArray;
    /// One picture per digit, at most nine.
    std::vector<lantern::Ref<lantern::SpriteRenderer>> renderArray;
    /// The number drawn (0 until drawn).
    int PinCode = 0;

    /// Draws a digit per renderer from the world's random source and shows its sprite, before
    /// any component's first frame. With fewer than two sprites there is no digit to draw, and
    /// more than nine digits do not fit the number: one error line each, and then nothing is
    /// drawn (fewer sprites) or only the first nine renderers get a digit.
    void OnCreate() override;

    /// Shows `code` (decimal digits, one per renderer, each with a sprite) in place of the
    /// number drawn, and makes it PinCode. False, changing nothing, when it does not fit.
    bool ShowCode(const std::string& code);

    /// The most digits a code holds.
    static constexpr int kMaxDigits = 9;
};
