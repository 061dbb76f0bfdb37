#pragma once
// InteractionRaycaster: what the player points at, its highlight, and the use button or a tap.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

#include <optional>

namespace lantern {
struct PointerEventData;
class Transform;
}  // namespace lantern

namespace Ferrowin::PlayerControls {
class FP_Input;
}

namespace Ferrowin::Interactions {

class IInteractable;
namespace Effects {
class HoverHighlight;
}

/// On the player. Desktop (`input.UseMobileInput` false), every frame: a ray of
/// `raycastDistance` metres from `raycastOrigin` along its forward axis against `raycastMask`;
/// the HoverHighlight on the hit collider's own object is shown (one at a time), and when
/// "UseTake" goes down while the inventory button is not held, the IInteractable on that
/// object is used (not while the game is paused, nor by a left click the UI takes). Touch: no
/// hover; a look-pad press of at most `touchInputHeldPropagation` seconds is a tap, and the
/// IInteractable under the tap (a ray from the main camera) is used. Components are looked up on
/// the hit collider's own object only, not its parents.
class InteractionRaycaster final : public lantern::Component {
    LANTERN_CLASS(InteractionRaycaster, lantern::Component)
public:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    /// The interactable under the desktop ray as of the last frame, or null.
    IInteractable* HoveredInteractable() const;
    /// The last cast's hit, if any (valid until the end of the frame).
    const std::optional<lantern::RaycastHit>& LastHit() const { return raycastBuffer; }
    /// The highlight shown, or null.
    Effects::HoverHighlight* ShownHighlight() const { return _currentlyHoveredHighlight.Get(); }

private:
    void OnPointerUp(lantern::PointerEventData& pointer, float heldTime);
    void HideHighlight();

    lantern::Ref<lantern::Transform> raycastOrigin;
    lantern::Ref<PlayerControls::FP_Input> input;
    float raycastDistance = 0;
    lantern::LayerMask raycastMask;
    float touchInputHeldPropagation = 0.5f;
    std::optional<lantern::RaycastHit> raycastBuffer;
    lantern::Ref<lantern::Component> _currentlyHoveredInteractable;
    lantern::Ref<Effects::HoverHighlight> _currentlyHoveredHighlight;
};

}  // namespace Ferrowin::Interactions
