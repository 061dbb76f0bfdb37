/*
 * Turns the body and pitches the head from look input, and moves the camera with a head bob and a
 * landing spring. OnUpdate reads and smooths the input and applies the rotation. OnFixedUpdate
 * measures the body's real velocity, advances the spring and the bob cycle, calls the footsteps
 * and stores the bob of the last two steps. OnLateUpdate then places the camera between those two
 * steps, replacing the pose the physics step gave it. OnStart has to record the camera's resting
 * position before either of them moves it.
 */
#include "game/player/fp_camera_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/slider.h"
#include "game/player/fp_controller.h"
#include "game/player/fp_foot_steps.h"
#include "game/player/fp_input.h"

namespace Ferrowin::PlayerControls {

using lantern::Vector3;

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

void HeadBob::Bind(lantern::TypeBuilder<HeadBob>& type) {
    type.Name("Ferrowin.PlayerControls.HeadBob");
    type.Field("MainCamera", &HeadBob::MainCamera);
    type.Field("BobFrequency", &HeadBob::BobFrequency);
    type.Field("BobHeight", &HeadBob::BobHeight);
    type.Field("BobSwayAngle", &HeadBob::BobSwayAngle);
    type.Field("BobSideMovement", &HeadBob::BobSideMovement);
    type.Field("heightSpeedMultiplier", &HeadBob::heightSpeedMultiplier);
    type.Field("strideSpeedLengthen", &HeadBob::strideSpeedLengthen);
    type.Field("jumpLandMove", &HeadBob::jumpLandMove);
    type.Field("jumpLandTilt", &HeadBob::jumpLandTilt);
}

void FP_CameraLook::Bind(lantern::TypeBuilder<FP_CameraLook>& type) {
    using lantern::Access;
    type.Name("Ferrowin.PlayerControls.FP_CameraLook");
    type.Field("SensitivitySlider", &FP_CameraLook::SensitivitySlider);
    type.Field("PlayerHead", &FP_CameraLook::PlayerHead);
    type.Field("LookSensitivity", &FP_CameraLook::LookSensitivity);
    type.Field("ShootSensitivity", &FP_CameraLook::ShootSensitivity);
    type.Field("minimumY", &FP_CameraLook::minimumY);
    type.Field("maximumY", &FP_CameraLook::maximumY);
    type.Field("Smooth", &FP_CameraLook::Smooth);
    type.Field("lookAt", &FP_CameraLook::lookAt, Access::Private);
    type.Field("sensitivity", &FP_CameraLook::sensitivity, Access::Private);
    type.Field("rotationY", &FP_CameraLook::rotationY, Access::Private);
    type.Field("headBob", &FP_CameraLook::headBob);
    type.Field("springElastic", &FP_CameraLook::springElastic, Access::Private);
    type.Field("springDampen", &FP_CameraLook::springDampen, Access::Private);
    type.Field("springVelocityThreshold", &FP_CameraLook::springVelocityThreshold, Access::Private);
    type.Field("springPositionThreshold", &FP_CameraLook::springPositionThreshold, Access::Private);
    type.Operation("ChangeSensitivity", &FP_CameraLook::ChangeSensitivity);
}

void FP_CameraLook::OnCreate() {
    if (lantern::GameObject* camera = headBob.MainCamera.Get()) camera->SetTag("MainCamera");
    m_input = lantern::InputSystem::Of(GetWorld());
}

void FP_CameraLook::OnStart() {
    playerController = GetComponent<FP_Controller>();
    footSteps = GetComponent<FP_FootSteps>();
    playerInput = GetComponent<FP_Input>();
    if (lantern::GameObject* camera = headBob.MainCamera.Get()) {
        originalLocalPos = camera->GetTransform().LocalPosition();
    }
    // Without this the first measured velocity would be the distance from the world origin divided
    // by one step.
    prevPosition = GetTransform().Position();
    float stored = 2;
    if (auto* services = lantern::AppServices::Of(GetWorld()))
        stored = services->Prefs().GetFloat("Sensitivity", 2);
    LookSensitivity = stored;
    if (lantern::Slider* slider = SensitivitySlider.Get()) slider->SetValue(stored);
    // Read back from LookSensitivity and not from `stored`, so that a change made by the slider's
    // callbacks just above is kept.
    sensitivity = LookSensitivity;
}

// FP_Controller uses the vertical part of this direction to decide whether pushing forward on a
// ladder climbs up or down.
Vector3 FP_CameraLook::CameraForward() const {
    if (const lantern::GameObject* camera = headBob.MainCamera.Get())
        return camera->GetTransform().Forward();
    return GetTransform().Forward();
}

// The value is stored at once, but `sensitivity`, the one that turns the view, picks it up at the
// next OnUpdate that gets as far as choosing it.
void FP_CameraLook::ChangeSensitivity(float value) {
    LookSensitivity = value;
    if (auto* services = lantern::AppServices::Of(GetWorld()))
        services->Prefs().SetFloat("Sensitivity", value);
}

void FP_CameraLook::OnUpdate() {
    FP_Controller* motor = playerController.Get();
    if (motor && !motor->canControl) return;
    const FP_Input* in = playerInput.Get();
    const bool touch = in && in->UseMobileInput;
    const lantern::InputSystem* keys = m_input;
    if (touch) {
        const lantern::Vector2 look = in->LookInput() + in->ShotInput();
        InputX = look.x;
        InputY = look.y;
    } else if (keys) {
        const float mouseX = keys->GetAxis("Mouse X");
        const float mouseY = keys->GetAxis("Mouse Y");
        // The stick is read only when the mouse did not move at all, so the two never add up. The
        // factor 10 on both cancels the division by 10 below: a mouse axis of 0.5 at sensitivity 2
        // settles at 0.5 * 10 * 2 / 10 = 1 degree a frame. Touch input gets no such factor.
        if (mouseX == 0 && mouseY == 0) {
            InputX = keys->GetAxis("RightJoystickX") * 10;
            InputY = keys->GetAxis("RightJoystickY") * 10;
        } else {
            InputX = mouseX * 10;
            InputY = mouseY * 10;
        }
    }
    sensitivity = in && in->Shoot() ? ShootSensitivity : LookSensitivity;

    lantern::GameObject* head = PlayerHead.Get();
    if (head && motor && motor->Controller()) {
        const lantern::CharacterController* capsule = motor->Controller();
        lantern::Transform& h = head->GetTransform();
        const Vector3 local = h.LocalPosition();
        // Puts the head 0.25 below the capsule's top, in the body's local space. A 2 m capsule
        // centred at 0 gives 0.75; crouched to 1 m with its centre at -0.5 it gives -0.25. The
        // head covers 45 % of the remaining way each frame.
        const float top = capsule->Center().y + capsule->Height() * 0.5f - 0.25f;
        h.SetLocalPosition(Vector3::Lerp(local, {local.x, top, local.z}, 0.45f));
    }

    if (!touch && keys && keys->GetKey(lantern::Key::Space)) return;

    // Time stopped (the pause menu, an ad): the smoothed look keeps its last value, so turning
    // by it would spin the view under the menu.
    const float dt = GetWorld().GetTime().DeltaTime();
    if (dt == 0) return;
    // At Smooth 25 a frame of 0.02 s covers half the gap to the new input. From 0.04 s on the
    // factor is held at 1, so a slow frame lands on the input and does not overshoot it.
    const float t = std::clamp(Smooth * dt, 0.0f, 1.0f);
    lookAt.x = lantern::Mathf::Lerp(lookAt.x, InputX, t);
    lookAt.y = lantern::Mathf::Lerp(lookAt.y, InputY, t);
    GetTransform().Rotate({0, lookAt.x * sensitivity / 10, 0});
    // The pitch is accumulated here as a signed angle and not read back from the head, so the
    // limits can be applied directly. Positive looks up, hence the minus sign when it is written
    // to the head.
    rotationY = std::clamp(rotationY + lookAt.y * sensitivity / 10, minimumY, maximumY);
    if (head) {
        lantern::Transform& h = head->GetTransform();
        h.SetLocalEulerAngles({-rotationY, h.LocalEulerAngles().y, 0});
    }
}

void FP_CameraLook::OnFixedUpdate() {
    const float step = GetWorld().GetTime().DeltaTime();
    if (!(step > 0)) return;
    const Vector3 position = GetTransform().Position();
    // Measured from the distance actually covered and not from the requested move, so a body
    // pushing against a wall does not bob.
    velocity = (position - prevPosition) / step;
    velocityChange = velocity - prevVelocity;
    prevPosition = position;
    prevVelocity = velocity;

    // A sudden change of vertical speed kicks the spring the opposite way. Landing at -5 m/s with
    // the spring at rest changes the speed by +5, giving (0 - 5 - 0) * 0.8 = -4; over a 0.02 s
    // step springPos becomes -0.08, which at the default settings lowers the camera 8 cm and tilts
    // it 0.8 degrees.
    springVelocity = (springVelocity - velocityChange.y - springPos * springElastic) * springDampen;
    springPos = std::clamp(springPos + springVelocity * step, -0.3f, 0.3f);
    // Both values must be small before the spring is put to rest, or it would stop while passing
    // fast through its middle.
    if (std::abs(springVelocity) < springVelocityThreshold &&
        std::abs(springPos) < springPositionThreshold) {
        springVelocity = 0;
        springPos = 0;
    }

    flatVelocity = Vector3{velocity.x, 0, velocity.z}.Magnitude();
    // The stride grows with speed, so the bob quickens less than the body does. At the defaults, 4
    // m/s gives 4 / 2.4 / 1.5 = 1.11 cycles a second and 8 m/s gives 1.40, not 2.22. BobFrequency
    // divides: a larger value slows the bob.
    strideLengthen = 1 + flatVelocity * headBob.strideSpeedLengthen;
    headBobCycle += (flatVelocity / strideLengthen) * (step / headBob.BobFrequency);

    // Squaring the sine gives two rises per cycle, from 0 to 0.25, while the sway runs a quarter
    // cycle ahead and swings left and right once. This matches the two footsteps per cycle below.
    const float s = std::sin(kTwoPi * headBobCycle);
    bobFactor = 0.25f * s * s;
    bobSwayFactor = std::sin(kTwoPi * headBobCycle + kTwoPi * 0.25f);
    headBobFade = lantern::Mathf::Lerp(headBobFade, flatVelocity < 0.1f ? 0.0f : 1.0f,
                                       std::clamp(step, 0.0f, 1.0f));
    speedHeightFactor = 1 + flatVelocity * headBob.heightSpeedMultiplier;

    xPos = -headBob.BobSideMovement * bobSwayFactor;
    yPos = springPos * headBob.jumpLandMove +
           speedHeightFactor * bobFactor * headBob.BobHeight * headBobFade;
    xTilt = -springPos * headBob.jumpLandTilt;
    zTilt = bobSwayFactor * headBob.BobSwayAngle * headBobFade;

    if (lantern::GameObject* camera = headBob.MainCamera.Get()) {
        lantern::Transform& c = camera->GetTransform();
        c.SetLocalPosition(originalLocalPos + Vector3{xPos, yPos, 0});
        c.SetLocalEulerAngles({xTilt, 0, zTilt});
    }
    // Until a step is stored, both slots get the current pose, so the first drawn frames do not
    // blend in from zero.
    m_stepBob[0] = m_haveSteps ? m_stepBob[1] : Vector3{xPos, yPos, 0};
    m_stepTilt[0] = m_haveSteps ? m_stepTilt[1] : Vector3{xTilt, 0, zTilt};
    m_stepBob[1] = {xPos, yPos, 0};
    m_stepTilt[1] = {xTilt, 0, zTilt};
    m_haveSteps = true;

    FP_Controller* motor = playerController.Get();
    if (motor && motor->IsGrounded()) {
        // The cycle also advances in the air but the due mark does not, so a landing is often
        // overdue for a step. If it was due at 1.5 and the body lands at 1.7, ResetFootstepSounds
        // is called in place of PlayFootstepSounds and the next step is due past 2.2.
        if (headBobCycle > nextStepTime) {
            nextStepTime = headBobCycle + 0.5f;
            if (FP_FootSteps* steps = footSteps.Get()) {
                if (prevGrounded) {
                    steps->PlayFootstepSounds();
                } else {
                    steps->ResetFootstepSounds();
                }
            }
        }
        prevGrounded = true;
    } else {
        prevGrounded = false;
    }
}

void FP_CameraLook::OnLateUpdate() {
    // Draw the camera where the body and the bob are at this frame's moment: between the last
    // two physics steps, by how far the game clock has run past the last one.
    lantern::GameObject* camera = headBob.MainCamera.Get();
    const FP_Controller* motor = playerController.Get();
    if (!camera || !m_haveSteps) return;
    const lantern::Time& time = GetWorld().GetTime();
    const float fixedStep = time.FixedDeltaTime();
    const float alpha =
        fixedStep > 0
            ? std::clamp(static_cast<float>((time.GameTime() - time.FixedTime()) / fixedStep), 0.0f,
                         1.0f)
            : 1.0f;
    lantern::Transform& c = camera->GetTransform();
    Vector3 offset = Vector3::Lerp(m_stepBob[0], m_stepBob[1], alpha);
    if (motor) {
        // The body already stands at its last step, so the camera is shifted back to the
        // interpolated place. The shift is in world space and is turned into the parent's space
        // before it joins the local offset.
        const Vector3 drawn =
            Vector3::Lerp(motor->PreviousStepPosition(), motor->LastStepPosition(), alpha);
        const Vector3 behind = drawn - GetTransform().Position();
        // A body moved outside the steps (put back into the level) is drawn where it is.
        if (behind.SqrMagnitude() < 4.0f) {
            if (lantern::Transform* parent = c.Parent())
                offset += parent->InverseTransformDirection(behind);
        }
    }
    // Built from the resting position every time, so offsets never pile up from frame to frame.
    c.SetLocalPosition(originalLocalPos + offset);
    const Vector3 tilt = Vector3::Lerp(m_stepTilt[0], m_stepTilt[1], alpha);
    c.SetLocalEulerAngles({tilt.x, 0, tilt.z});
}

}  // namespace Ferrowin::PlayerControls
