#pragma once
// The first-person motor: a capsule mover driven from the player's input. The frame tick reads
// input and handles crouching (a smooth change of the capsule's height, standing up only where
// there is headroom); the physics step walks, runs, jumps (once per press), falls, steers in the
// air, slides down slopes steeper than the limit and climbs ladders. Contacts set the surface
// tag and the landing sound; a player that falls out of the level is put back.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/input/input_codes.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

namespace lantern {
class AudioSource;
class CharacterController;
class InputSystem;
class PhysicsWorld;
class Transform;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

class FP_CameraLook;
class FP_FootSteps;
class FP_Input;
class FP_LadderClimbingBehaviour;

/// On the player object (tag "Player") with a CharacterController, FP_Input, FP_CameraLook,
/// FP_FootSteps and FP_LadderClimbingBehaviour. Speeds in metres per second. The crouch toggle
/// `crouch` is a saveable value.
///
/// Desktop input: the axes "Horizontal" and "Vertical", the button "Crouch" (each press flips
/// the toggle), run and jump held: the named buttons "Run" and "Jump" where the input map has
/// them (so players can rebind them), else `runKey` and `jumpKey`.
class FP_Controller : public SavingSystem::SaveableComponent {
    LANTERN_CLASS(FP_Controller, SavingSystem::SaveableComponent)
public:
    /// False: the frame tick does nothing (input keeps its last values; crouching and the
    /// fall-out guard are suspended).
    bool canControl = true;
    /// Downward acceleration, metres per second².
    float gravity = 20;
    float walkSpeed = 6;
    float runSpeed = 11;
    /// Upward speed a jump gives.
    float jumpForce = 8;
    /// Speed while crouched or while there is no room to stand.
    float crouchSpeed = 2;
    /// Wanted capsule height when crouched, metres (at least twice the radius is used).
    float crouchHeight = 1;
    lantern::Key runKey = lantern::Key::LeftShift;
    lantern::Key jumpKey = lantern::Key::Space;
    /// Input steers while airborne.
    bool airControl = true;
    bool canCrouch = true;
    bool canJump = true;
    bool canRun = true;
    /// Physics steps on the ground with the jump input released before the next jump.
    int antiBunnyHopFactor = 1;
    /// Downward part of the grounded move, times the speed (keeps the capsule on the ground).
    float antiBumpFactor = 0.75f;
    /// Speed of sliding down a steep slope.
    float slideSpeed = 2;

    bool IsGrounded() const { return grounded; }
    /// The crouch toggle (what the player asked for), not whether the capsule is low.
    bool IsCrouching() const { return crouch.Value; }
    bool IsRunning() const { return run; }
    const std::string& SurfaceTag() const { return surfaceTag; }
    /// Flips the crouch toggle when `pressed` (for a UI control).
    void SetIsCrouchingPressed(bool pressed);
    /// Whether the capsule would fit at its standing height here.
    bool CanStand() const;
    /// Whether the player is slow enough to start sliding down a steep slope.
    bool CanSlide() const;
    /// Sets `source`'s clip and starts it when the clip is set.
    static void PlaySound(const lantern::AudioClipRef& clip, lantern::AudioSource* source);

    // ---- state, for the camera, the demo and tests ----
    /// Velocity applied in the last physics step, metres per second.
    const lantern::Vector3& MoveDirection() const { return moveDirection; }
    /// Sliding down a steep slope in the last physics step.
    bool IsSliding() const { return sliding; }
    /// The capsule is low (crouching in effect).
    bool IsCrouchingInEffect() const { return isCrouching; }
    /// Touching a ladder in the last physics step.
    bool IsClimbing() const { return m_climbing; }
    /// The movement input in use: x strafe, y forward.
    lantern::Vector2 Input() const { return input; }
    /// The speed chosen in the last grounded step.
    float Speed() const { return speed; }
    /// The capsule's standing height, metres (taken at the first frame).
    float StandingHeight() const { return defaultHeight; }
    /// The capsule mover (null until created).
    lantern::CharacterController* Controller() const;
    /// The object's position after the previous and the last physics step.
    const lantern::Vector3& PreviousStepPosition() const { return m_stepPosition[0]; }
    const lantern::Vector3& LastStepPosition() const { return m_stepPosition[1]; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnControllerHit(const lantern::ControllerHit& hit) override;

    /// The crouch toggle; saved and restored with the game.
    SavingSystem::SaveableBoolean crouch;

private:
    friend class FP_CameraLook;
    void ReadInput();
    void UpdateCrouch(float dt);

    lantern::Ref<lantern::CharacterController> controller;
    lantern::Vector3 moveDirection;
    lantern::Vector3 contactPoint;
    lantern::Vector3 hitNormal;
    lantern::Ref<lantern::AudioSource> JumpLandSource;
    lantern::Ref<FP_FootSteps> footSteps;
    lantern::Transform* myTransform = nullptr;
    lantern::Ref<FP_LadderClimbingBehaviour> ladderClimbingbehaviour;
    lantern::Ref<FP_CameraLook> cameraLook;
    lantern::Ref<FP_Input> playerInput;
    lantern::RaycastHit hit;
    bool playerControl = false;
    bool isCrouching = false;
    bool grounded = false;
    bool sliding = false;
    bool jump = false;
    bool run = false;
    int jumpTimer = 0;
    int landTimer = 0;
    int jumpState = 0;
    int runState = 0;
    float minCrouchHeight = 0;
    lantern::Vector2 input;
    float defaultHeight = 2;
    float rayDistance = 0;
    float slideLimit = 0;
    float speed = 0;
    std::string surfaceTag;

    // The world's systems, taken at creation (they outlive the scene's components).
    lantern::InputSystem* m_input = nullptr;
    lantern::PhysicsWorld* m_physics = nullptr;
    bool m_climbing = false;
    lantern::Vector3 m_stepPosition[2];
};

}  // namespace Ferrowin::PlayerControls
