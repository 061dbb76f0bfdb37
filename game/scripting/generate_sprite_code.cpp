/*
 * Builds a number digit by digit while showing the matching sprite for each digit. OnCreate draws
 * the digits at random, and ShowCode can later replace them with given ones. Both index the
 * sprites by digit and leave the result in PinCode, which other components can read.
 */
#include "game/scripting/generate_sprite_code.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

void GenerateSpriteCode::Bind(lantern::TypeBuilder<GenerateSpriteCode>& type) {
    type.Name("GenerateSpriteCode");
    type.Field("spriteArray", &GenerateSpriteCode::spriteArray);
    type.Field("renderArray", &GenerateSpriteCode::renderArray);
    type.Field("PinCode", &GenerateSpriteCode::PinCode);
}

void GenerateSpriteCode::OnCreate() {
    const int sprites = static_cast<int>(spriteArray.size());
    if (sprites < 2) {
        lantern::Log::Error(
            "[GenerateSpriteCode.OnCreate] '{0}' has {1} sprites; digits 1-9 need at least two",
            GetGameObject().Name(), sprites);
        return;
    }
    if (renderArray.size() > static_cast<std::size_t>(kMaxDigits)) {
        lantern::Log::Error(
            "[GenerateSpriteCode.OnCreate] '{0}' has {1} renderers; a code holds at most {2} digits",
            GetGameObject().Name(), renderArray.size(), kMaxDigits);
    }
    lantern::Random& random = GetWorld().GetRandom();
    int digits = 0;
    for (const auto& renderer : renderArray) {
        // Ends the loop before a tenth digit: nine digits reach at most 999999999, which fits a
        // 32-bit int, while ten might not.
        if (digits++ == kMaxDigits) break;
        // A 0 is drawn again until something else comes up, so 3 sprites give 1 or 2. The check
        // for two sprites above is what lets this loop end.
        int d = 0;
        while (d == 0) d = random.Range(0, sprites);
        if (lantern::SpriteRenderer* shown = renderer.Get())
            shown->SetSprite(spriteArray[static_cast<std::size_t>(d)]);
        // Moves the earlier digits one place up: from 0, drawing 4, 7, 2 gives 4, 47, 472. A
        // missing renderer still contributes its digit.
        PinCode = PinCode * 10 + d;
    }
}

bool GenerateSpriteCode::ShowCode(const std::string& code) {
    if (code.empty() || code.size() != renderArray.size() ||
        code.size() > static_cast<std::size_t>(kMaxDigits))
        return false;
    // The whole code is checked before anything is shown, so a bad last character cannot leave
    // half of the pictures changed. Unlike the draw, this accepts 0.
    for (char c : code) {
        if (c < '0' || c > '9' || c - '0' >= static_cast<int>(spriteArray.size())) return false;
    }
    PinCode = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int d = code[i] - '0';
        if (lantern::SpriteRenderer* shown = renderArray[i].Get())
            shown->SetSprite(spriteArray[static_cast<std::size_t>(d)]);
        PinCode = PinCode * 10 + d;
    }
    return true;
}
