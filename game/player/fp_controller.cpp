/*
 * Moves the player's capsule: walking, running, crouching, jumping, sliding down steep ground and
 * climbing ladders. OnUpdate reads input into `input`, `run`, `jump` and `crouch` each frame and
 * resizes the capsule; OnFixedUpdate turns that state into moveDirection and makes the move.
 * `grounded` is the result of one step's move and steers the next step. OnControllerHit records
 * the contact point that the ground search and the landing sound depend on. OnCreate finds the
 * components, and OnStart must then take the standing height before any crouching changes it.
 */
#include "game/player/fp_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/controller_hit.h"
#include "engine/physics/physics_world.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_foot_steps.h"
#include "game/player/fp_input.h"
#include "game/player/fp_ladder_climbing_behaviour.h"

namespace Ferrowin::PlayerControls {

using lantern::Vector2;
using lantern::Vector3;

void FP_Controller::Bind(lantern::TypeBuilder<FP_Controller>& type) {
    using lantern::Access;
    type.Name("Ferrowin.PlayerControls.FP_Controller");
    type.Field("canControl", &FP_Controller::canControl);
    type.Field("gravity", &FP_Controller::gravity);
    type.Field("walkSpeed", &FP_Controller::walkSpeed);
    type.Field("runSpeed", &FP_Controller::runSpeed);
    type.Field("jumpForce", &FP_Controller::jumpForce);
    type.Field("crouchSpeed", &FP_Controller::crouchSpeed);
    type.Field("crouchHeight", &FP_Controller::crouchHeight);
    type.Field("runKey", &FP_Controller::runKey);
    type.Field("jumpKey", &FP_Controller::jumpKey);
    type.Field("airControl", &FP_Controller::airControl);
    type.Field("canCrouch", &FP_Controller::canCrouch);
    type.Field("canJump", &FP_Controller::canJump);
    type.Field("canRun", &FP_Controller::canRun);
    type.Field("controller", &FP_Controller::controller, Access::Private);
    type.Field("moveDirection", &FP_Controller::moveDirection, Access::Private);
    type.Field("contactPoint", &FP_Controller::contactPoint, Access::Private);
    type.Field("hitNormal", &FP_Controller::hitNormal, Access::Private);
    type.Field("JumpLandSource", &FP_Controller::JumpLandSource, Access::Private);
    type.Field("footSteps", &FP_Controller::footSteps, Access::Private);
    type.Field("ladderClimbingbehaviour", &FP_Controller::ladderClimbingbehaviour, Access::Private);
    type.Field("cameraLook", &FP_Controller::cameraLook, Access::Private);
    type.Field("playerInput", &FP_Controller::playerInput, Access::Private);
    type.Field("playerControl", &FP_Controller::playerControl, Access::Private);
    type.Field("isCrouching", &FP_Controller::isCrouching, Access::Private);
    type.Field("grounded", &FP_Controller::grounded, Access::Private);
    type.Field("sliding", &FP_Controller::sliding, Access::Private);
    type.Field("crouch", &FP_Controller::crouch);
    type.Field("jump", &FP_Controller::jump, Access::Private);
    type.Field("run", &FP_Controller::run, Access::Private);
    type.Field("antiBunnyHopFactor", &FP_Controller::antiBunnyHopFactor);
    type.Field("jumpTimer", &FP_Controller::jumpTimer, Access::Private);
    type.Field("landTimer", &FP_Controller::landTimer, Access::Private);
    type.Field("jumpState", &FP_Controller::jumpState, Access::Private);
    type.Field("runState", &FP_Controller::runState, Access::Private);
    type.Field("antiBumpFactor", &FP_Controller::antiBumpFactor);
    type.Field("slideSpeed", &FP_Controller::slideSpeed);
    type.Field("minCrouchHeight", &FP_Controller::minCrouchHeight, Access::Private);
    type.Field("input", &FP_Controller::input, Access::Private);
    type.Field("defaultHeight", &FP_Controller::defaultHeight, Access::Private);
    type.Field("rayDistance", &FP_Controller::rayDistance, Access::Private);
    type.Field("slideLimit", &FP_Controller::slideLimit, Access::Private);
    type.Field("speed", &FP_Controller::speed, Access::Private);
    type.Field("surfaceTag", &FP_Controller::surfaceTag, Access::Private);
    type.Operation("SetIsCrouchingPressed", &FP_Controller::SetIsCrouchingPressed);
}

// Null when the object has no character controller; the checkpoint and the camera look test for
// that before using it.
lantern::CharacterController* FP_Controller::Controller() const { return controller.Get(); }

void FP_Controller::OnCreate() {
    controller = GetComponent<lantern::CharacterController>();
    m_input = lantern::InputSystem::Of(GetWorld());
    m_physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    playerInput = GetComponent<FP_Input>();
    footSteps = GetComponent<FP_FootSteps>();
    ladderClimbingbehaviour = GetComponent<FP_LadderClimbingBehaviour>();
    cameraLook = GetComponent<FP_CameraLook>();
}

void FP_Controller::OnStart() {
    lantern::CharacterController* capsule = controller.Get();
    if (capsule) {
        defaultHeight = capsule->Height();
        const float radius = capsule->Radius();
        // A capsule cannot be lower than its two end spheres, so the crouched height is at least
        // twice the radius: with radius 0.4 a crouchHeight of 0.6 becomes 0.8.
        minCrouchHeight = crouchHeight > radius * 2 ? crouchHeight : radius * 2;
        // Reaches one radius below the feet of a standing body. A 2 m capsule with radius 0.4
        // gives 1.4, measured from the body's middle.
        rayDistance = defaultHeight * 0.5f + radius;
        slideLimit = capsule->SlopeLimit() - 0.1f;
    }
    myTransform = &GetTransform();
    speed = walkSpeed;
    // Starts fully counted up, so the first jump need not wait.
    jumpTimer = antiBunnyHopFactor;
    JumpLandSource = GetGameObject().AddComponent<lantern::AudioSource>();
    // Both entries are equal so that the camera has a valid pair to interpolate before the first
    // step has run.
    m_stepPosition[0] = m_stepPosition[1] = GetTransform().Position();
}

void FP_Controller::SetIsCrouchingPressed(bool pressed) {
    if (pressed) crouch.Value = !crouch.Value;
}

// Jump and landing share one source, so a new sound replaces the clip of the one before. An empty
// clip is assigned but not played.
void FP_Controller::PlaySound(const lantern::AudioClipRef& clip, lantern::AudioSource* source) {
    if (!source) return;
    source->clip = clip;
    if (clip) source->Play();
}

void FP_Controller::ReadInput() {
    FP_Input* touch = playerInput.Get();
    if (touch && touch->UseMobileInput) {
        run = touch->Run();
        // isCrouching still holds the previous frame's result here, as UpdateCrouch runs after the
        // input is read.
        runState = run && canRun && !isCrouching ? 1 : 0;
        // The run request reaches the motor through `run` (the speed choice); the stick's
        // direction is left as the finger put it.
        input = touch->MoveInput();
        crouch.Value = touch->Crouch();
        jump = touch->Jump();
        return;
    }
    const lantern::InputSystem* keys = m_input;
    if (!keys) return;
    const Vector2 v{keys->GetAxis("Horizontal"), keys->GetAxis("Vertical")};
    const float length = v.Magnitude();
    // Limits the length to 1 but keeps smaller values, so diagonals are no faster: (1, 1) becomes
    // about (0.71, 0.71), while (0.3, 0.4) is unchanged. The tiny threshold avoids dividing by
    // zero.
    input = length <= 0.00001f ? Vector2::Zero() : v / length * std::min(length, 1.0f);
    if (keys->GetButtonDown("Crouch")) crouch.Value = !crouch.Value;
    // Run and jump are read as held states, so a physics step sees them whichever frame it falls
    // in. Crouch above needs the moment of the press, because it toggles. The configured key is
    // used only when no button of that name is defined.
    run = keys->HasButton("Run") ? keys->GetButton("Run") : keys->GetKey(runKey);
    jump = keys->HasButton("Jump") ? keys->GetButton("Jump") : keys->GetKey(jumpKey);
}

void FP_Controller::UpdateCrouch(float dt) {
    isCrouching = crouch.Value ? canCrouch : false;
    lantern::CharacterController* capsule = controller.Get();
    // The capsule changes size only on the ground; in the air the crouch request is noted but the
    // height stays.
    if (!grounded || !capsule) return;
    const float t = std::clamp(dt * 15.0f, 0.0f, 1.0f);
    const Vector3 center = capsule->Center();
    if (isCrouching) {
        // The centre drops by half the height lost, which keeps the feet in place. From 2 m to 1 m
        // it goes to -0.5, and the bottom stays at -0.5 - 0.5 = -1. Centre and height share the
        // same `t`, so this holds halfway through as well.
        const Vector3 low{center.x, -(defaultHeight - minCrouchHeight) * 0.5f, center.z};
        capsule->SetCenter(Vector3::Lerp(center, low, t));
        capsule->SetHeight(lantern::Mathf::Lerp(capsule->Height(), minCrouchHeight, t));
    } else if (CanStand()) {
        capsule->SetCenter(Vector3::Lerp(center, Vector3::Zero(), t));
        capsule->SetHeight(lantern::Mathf::Lerp(capsule->Height(), defaultHeight, t));
    }
}

void FP_Controller::OnUpdate() {
    if (!canControl) return;
    ReadInput();
    // The headroom test last: it is the only costly one.
    if (jump && jumpTimer >= antiBunnyHopFactor && jumpState == 0 && CanStand()) {
        // Only the sound starts here; the leap itself is made in OnFixedUpdate. Raising jumpState
        // keeps a held jump from repeating the sound until the next contact clears it.
        if (FP_FootSteps* steps = footSteps.Get())
            PlaySound(steps->jumpSound, JumpLandSource.Get());
        ++jumpState;
    }
    // Arms the landing sound once the body is more than 2 units from its last contact, so small
    // steps and kerbs stay silent.
    if (Vector3::Distance(GetTransform().Position(), contactPoint) > 2) landTimer = 1;
    UpdateCrouch(GetWorld().GetTime().DeltaTime());
    lantern::CharacterController* capsule = controller.Get();
    if (capsule && capsule->WorldCenter().y < -100) {
        capsule->SetEnabled(false);
        GetTransform().SetPosition({1, 1.5f, 1});
        capsule->SetEnabled(true);
        // Both step positions follow the body to its new place, or the camera would be drawn
        // between the old place and the new one.
        m_stepPosition[0] = m_stepPosition[1] = GetTransform().Position();
    }
}

bool FP_Controller::CanSlide() const {
    const lantern::CharacterController* capsule = controller.Get();
    if (!capsule) return false;
    // Only horizontal speed counts. With a walkSpeed of 6, a body moving at 3 or more across the
    // ground does not start to slide.
    Vector3 flat = capsule->Velocity();
    flat.y = 0;
    return flat.Magnitude() < walkSpeed * 0.5f;
}

bool FP_Controller::CanStand() const {
    const lantern::CharacterController* capsule = controller.Get();
    const lantern::PhysicsWorld* physics = m_physics;
    if (!capsule || !physics) return true;
    // A capsule at its standing height: the cast below would sweep only the inside of the capsule
    // itself, which the mover keeps clear of everything. It has its room.
    if (capsule->Height() >= defaultHeight - 1e-4f && capsule->Center().SqrMagnitude() < 1e-8f)
        return true;
    const float radius = capsule->Radius();
    const Vector3 from = capsule->GetBounds().center;
    // Up to where the standing capsule's top would be: from a lowered capsule that is further
    // than half the standing height, so a ceiling anywhere above the crouched head counts.
    const float standingTop = GetTransform().Position().y + defaultHeight * 0.5f;
    // The sphere's own radius is taken off so that its top ends exactly at the standing height.
    // With the body at y 1, a standing height of 2, the lowered centre at 0.5 and radius 0.4, the
    // distance is 2 - 0.5 - 0.4 = 1.1; the sphere stops at 1.6 and its top at 2.
    const float distance = std::max(standingTop - from.y - radius, 0.0f);
    if (distance <= 0) return true;
    return !physics->SphereCast(from, radius, Vector3::Up(), distance,
                                physics->DefaultRaycastLayers(), lantern::QueryTriggers::Ignore);
}

void FP_Controller::OnFixedUpdate() {
    lantern::CharacterController* capsule = controller.Get();
    const lantern::PhysicsWorld* physics = m_physics;
    // myTransform is set in OnStart, so steps that come before it are skipped.
    if (!capsule || !physics || !myTransform) return;
    const float step = GetWorld().GetTime().DeltaTime();
    const FP_LadderClimbingBehaviour* ladder = ladderClimbingbehaviour.Get();
    m_climbing = ladder && ladder->IsClimbing();
    const Vector3 position = myTransform->Position();
    const lantern::Quaternion rotation = myTransform->Rotation();

    if (grounded) {
        sliding = false;
        const lantern::LayerMask mask = physics->DefaultRaycastLayers();
        auto ground = physics->Raycast(position, Vector3::Down(), rayDistance, mask,
                                       lantern::QueryTriggers::Ignore);
        // At a ledge the middle of the body can hang over nothing while its edge still stands. The
        // second ray starts one unit above the last contact point and finds the surface that
        // really carries it.
        if (!ground) {
            ground =
                physics->Raycast(contactPoint + Vector3::Up(), Vector3::Down(),
                                 lantern::Mathf::kInfinity, mask, lantern::QueryTriggers::Ignore);
        }
        if (ground) hit = *ground;
        if (ground && Vector3::Angle(hit.normal, Vector3::Up()) > slideLimit && CanSlide())
            sliding = true;
        // Crouch speed also applies with crouch switched off while a ceiling keeps the player low.
        if (isCrouching || !CanStand()) {
            speed = crouchSpeed;
        } else if (run && canRun) {
            speed = runSpeed;
        } else {
            speed = walkSpeed;
        }
        if (sliding) {
            const Vector3 n = hit.normal.Normalized();
            hitNormal = n;
            // Flips the normal downward and removes the part that points along it, which leaves
            // the steepest way down the surface. For the normal (0.8, 0.6, 0), (0.8, -0.6, 0)
            // becomes (0.576, -0.768, 0) and, at length 1, (0.6, -0.8, 0).
            Vector3 down{n.x, -n.y, n.z};
            down = (down - n * Vector3::Dot(down, n)).Normalized();
            moveDirection = down * slideSpeed;
            // Also takes away air control if the body leaves the ground from a slide; it returns
            // with the next grounded step without sliding.
            playerControl = false;
        } else {
            // The downward part presses the body onto the ground, so that walking down slopes and
            // steps still reports contact below. It is multiplied by the speed too: a factor of
            // 0.75 at speed 6 pushes down at 4.5.
            moveDirection = rotation * Vector3{input.x, -antiBumpFactor, input.y} * speed;
            playerControl = true;
        }
        // Counts grounded steps with jump released. Holding the button therefore does not bounce
        // the player: it must be let go for antiBunnyHopFactor steps before the next leap.
        if (!jump) {
            ++jumpTimer;
        } else if (canJump && jumpTimer >= antiBunnyHopFactor) {
            moveDirection.y = jumpForce;
            jumpTimer = 0;
        }
    } else if (m_climbing || (airControl && playerControl)) {
        // Steers horizontally but keeps the vertical speed built up so far. When neither climbing
        // nor air control applies, the body keeps its last direction.
        moveDirection = rotation * Vector3{input.x * speed, 0, input.y * speed} +
                        Vector3{0, moveDirection.y, 0};
    }

    if (m_climbing) {
        const float forwardY = cameraLook ? cameraLook->CameraForward().y : 0.0f;
        // The view decides which way forward climbs. With a direction compensation of 2 and a
        // vertical one of 0.3, a level view gives 0.6 of the climbing speed upward, and a camera
        // direction with y at -0.8 gives 2 * -0.5 = -1, full speed down. Gravity is left out while
        // climbing, so without forward input the body hangs still.
        moveDirection.y = ladder->ClimbingSpeed() * input.y *
                          std::clamp(ladder->CameraDirectionCompensation() *
                                         (ladder->ClimbingVerticalCompensation() + forwardY),
                                     -1.0f, 1.0f);
        // The climb ends at the ladder's top: the feet rise no higher than it, so forward
        // carries the body off the ladder onto the floor there instead of over it.
        const float room = ladder->LadderTop() - capsule->GetBounds().Min().y;
        // With 0.05 of room and a 0.02 s step, a climb at 3 would rise 0.06, so it is cut to 2.5
        // and ends level with the top.
        if (step > 0 && moveDirection.y * step > room)
            moveDirection.y = std::max(room, 0.0f) / step;
    } else {
        // Falling speed builds up only in the air, since a grounded step sets moveDirection anew
        // before this.
        moveDirection.y -= gravity * step;
    }

    const lantern::CollisionFlags flags = capsule->Move(moveDirection * step);
    grounded = lantern::HasFlag(flags, lantern::CollisionFlags::Below);
    // Shifted after the move, so the pair holds the ends of the last two steps, which the camera
    // interpolates between.
    m_stepPosition[0] = m_stepPosition[1];
    m_stepPosition[1] = myTransform->Position();
}

void FP_Controller::OnControllerHit(const lantern::ControllerHit& contact) {
    // Plays only for a body that was airborne and had moved far enough from its last contact for
    // OnUpdate to set landTimer to 1. Each contact clears it, so one fall gives one sound.
    if (!grounded && landTimer == 1) {
        if (FP_FootSteps* steps = footSteps.Get())
            PlaySound(steps->landSound, JumpLandSource.Get());
    }
    landTimer = 0;
    jumpState = 0;
    contactPoint = contact.point;
    // A contact without an object leaves the previous surface tag in place.
    if (contact.gameObject) surfaceTag = contact.gameObject->Tag();
}

}  // namespace Ferrowin::PlayerControls
