#pragma once
// Slides the hint line in and out with the clips "Hint Text Show" and "Hint Text Hide" of the
// animation player on its own object; each clip plays only on a real change of visibility.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lantern {
class Animation;
}

class HintTextAnimation : public lantern::Component {
    LANTERN_CLASS(HintTextAnimation, lantern::Component)
public:
    /// The animation player of this object, taken at the first frame.
    lantern::Ref<lantern::Animation> anim;

    /// Plays "Hint Text Show" unless the line is shown already.
    void ShowText();
    /// Plays "Hint Text Hide" if the line is shown.
    void HideText();
    /// Whether the line is shown.
    bool IsShowed() const { return isShowed; }

    void OnStart() override;

private:
    bool isShowed = false;
};
