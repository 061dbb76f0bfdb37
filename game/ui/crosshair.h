#pragma once
// The view's centre on the play screen: a small dot, so that the player sees what E will use,
// which turns warm and gains a ring while the view points at something usable.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace lantern {
class GameObject;
class Image;
}  // namespace lantern

namespace Ferrowin::Interactions {
class InteractionRaycaster;
}
namespace Ferrowin::PlayerControls {
class FP_Input;
}

/// Every frame: `dot` shows while the player's `raycaster` picks (active and enabled) in
/// desktop play (`input.UseMobileInput` false: on touch a tap picks what it lands on, not the
/// centre), the cursor is not freed (the inventory button) and none of `hiddenBy` is active (a
/// binocular view has its own centre). The dot takes `hoverColor` and the `ring` shows while
/// the raycaster hovers an interactable; otherwise the dot is `idleColor` and the ring hidden.
/// Without a dot, raycaster or input nothing shows.
class Crosshair final : public lantern::Component {
    LANTERN_CLASS(Crosshair, lantern::Component)
public:
    void OnUpdate() override;

    /// Whether the dot shows and whether it marks something usable, as of the last frame.
    bool Shown() const { return m_shown; }
    bool Hovering() const { return m_hovering; }

private:
    bool ShouldShow() const;

    lantern::Ref<Ferrowin::Interactions::InteractionRaycaster> raycaster;
    lantern::Ref<Ferrowin::PlayerControls::FP_Input> input;
    lantern::Ref<lantern::Image> dot;
    lantern::Ref<lantern::Image> ring;
    std::vector<lantern::Ref<lantern::GameObject>> hiddenBy;
    lantern::Color idleColor{1, 1, 1, 0.6f};
    lantern::Color hoverColor{1, 0.82f, 0.4f, 1};

    bool m_shown = false;
    bool m_hovering = false;
};
