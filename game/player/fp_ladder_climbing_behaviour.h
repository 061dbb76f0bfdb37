#pragma once
// Whether the player's capsule touches a ladder (a collider tagged "Ladder", solid or trigger),
// where that ladder's volume ends above, and the climbing settings the motor uses.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/layer_mask.h"

namespace lantern {
class CharacterController;
class Collider;
class PhysicsWorld;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

/// On the player object. Recomputed every frame; the motor reads it in every physics step.
/// Only the first collider the overlap test reports (on `ladderMask`) counts.
class FP_LadderClimbingBehaviour : public lantern::Component {
    LANTERN_CLASS(FP_LadderClimbingBehaviour, lantern::Component)
public:
    static constexpr const char* LADDER_TAG = "Ladder";

    /// Layers searched for ladders.
    lantern::LayerMask ladderMask;
    /// Added to the camera's forward y before scaling.
    float climbingVerticalCompensation = 0.15f;
    /// Climbing speed, metres per second.
    float climbingSpeed = 3;
    /// Scale of the camera-pitch term.
    float cameraDirectionCompensation = 3;

    bool IsClimbing() const { return m_isClimbing; }
    /// The top of the ladder's volume (world y) while climbing: the climb ends there, with the
    /// feet level with it (a ladder's volume ends just above the floor it leads up to).
    float LadderTop() const { return m_top; }
    float ClimbingSpeed() const { return climbingSpeed; }
    float CameraDirectionCompensation() const { return cameraDirectionCompensation; }
    float ClimbingVerticalCompensation() const { return climbingVerticalCompensation; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    bool m_isClimbing = false;
    float m_top = 0;
    lantern::Ref<lantern::CharacterController> characterController;
    std::array<lantern::Collider*, 1> triggerCheckBuffer{};
    lantern::PhysicsWorld* m_physics = nullptr;  // the world's, taken at creation
};

}  // namespace Ferrowin::PlayerControls
