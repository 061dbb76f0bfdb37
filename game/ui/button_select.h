#pragma once
// Gives a button the input focus each time its panel opens, so that the keyboard and the game
// pad start there.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class Button;
}

class ButtonSelect : public lantern::Component {
    LANTERN_CLASS(ButtonSelect, lantern::Component)
public:
    lantern::Ref<lantern::Button> primaryButton;

    void OnEnable() override;
};
