#pragma once
// The player's view: look input (the look pad and the aiming button on touch; the mouse, else
// the game pad's right stick, on desktop) smoothed, turning the body about the vertical and
// pitching the head within limits; the head kept at the top of the (crouching) capsule; and, in
// the physics step, the head bob from the body's measured speed, a damped spring that dips the
// camera on landings, and the footstep calls, two per bob cycle.
//
// The body moves only in physics steps; between them the camera is drawn where the body would
// be at the frame's moment (interpolated between the last two steps) so that the view does not
// judder when frames and steps do not line up.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace lantern {
class GameObject;
class InputSystem;
class Slider;
}  // namespace lantern

namespace Ferrowin::PlayerControls {

class FP_Controller;
class FP_FootSteps;
class FP_Input;

/// Head-bob settings and the camera they move.
struct HeadBob {
    LANTERN_STRUCT(HeadBob, void)
    /// The camera that is bobbed and tilted (a child of the head).
    lantern::Ref<lantern::GameObject> MainCamera;
    /// Distance scale of one bob cycle, metres.
    float BobFrequency = 1.5f;
    /// Vertical bob amplitude, metres.
    float BobHeight = 0.3f;
    /// Roll amplitude, degrees.
    float BobSwayAngle = 0.5f;
    /// Sideways amplitude, metres.
    float BobSideMovement = 0.05f;
    /// Growth of the vertical bob with speed.
    float heightSpeedMultiplier = 0.35f;
    /// Growth of the stride with speed.
    float strideSpeedLengthen = 0.35f;
    /// Vertical camera offset per unit of spring displacement.
    float jumpLandMove = 1;
    /// Pitch tilt per unit of spring displacement, degrees.
    float jumpLandTilt = 10;
};

/// On the player object, beside FP_Controller, FP_FootSteps and FP_Input. The stored look
/// sensitivity is the preference "Sensitivity" (float, 2 when absent).
class FP_CameraLook : public lantern::Component {
    LANTERN_CLASS(FP_CameraLook, lantern::Component)
public:
    /// The settings slider for look sensitivity (optional); set from the stored value at the
    /// first frame, which fires its change callbacks.
    lantern::Ref<lantern::Slider> SensitivitySlider;
    /// The head: pitched, and moved to the capsule's top.
    lantern::Ref<lantern::GameObject> PlayerHead;
    /// Sensitivity while not aiming (then the stored value).
    float LookSensitivity = 2;
    /// Sensitivity while the aiming button is held.
    float ShootSensitivity = 1;
    /// Pitch limits, degrees.
    float minimumY = -60;
    float maximumY = 60;
    /// Smoothing rate of the look input, per second.
    float Smooth = 25;
    HeadBob headBob;

    /// The camera's forward direction in world space (the object's forward without a camera).
    lantern::Vector3 CameraForward() const;
    /// Sets LookSensitivity and stores it as the preference "Sensitivity".
    void ChangeSensitivity(float value);

    /// Current pitch, degrees (positive looks up).
    float RotationY() const { return rotationY; }
    /// The smoothed look input.
    lantern::Vector2 LookAt() const { return lookAt; }
    /// The sensitivity in effect this frame.
    float Sensitivity() const { return sensitivity; }
    /// The landing spring's displacement (negative dips the camera).
    float SpringPos() const { return springPos; }
    /// The accumulated bob cycle and the bob strength, 0..1.
    float HeadBobCycle() const { return headBobCycle; }
    float HeadBobFade() const { return headBobFade; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

private:
    lantern::Vector2 lookAt;
    float sensitivity = 2;
    float rotationY = 0;
    lantern::Vector3 originalLocalPos;
    float nextStepTime = 0.5f;
    float headBobCycle = 0;
    float headBobFade = 0;
    float springPos = 0;
    float springVelocity = 0;
    float springElastic = 1.1f;
    float springDampen = 0.8f;
    float springVelocityThreshold = 0.05f;
    float springPositionThreshold = 0.05f;
    lantern::Vector3 prevPosition;
    lantern::Vector3 prevVelocity;
    lantern::Vector3 velocity;
    lantern::Vector3 velocityChange;
    bool prevGrounded = true;
    float flatVelocity = 0;
    float strideLengthen = 0;
    float bobFactor = 0;
    float bobSwayFactor = 0;
    float speedHeightFactor = 0;
    float xPos = 0, yPos = 0;
    float xTilt = 0, zTilt = 0;
    float InputX = 0, InputY = 0;
    lantern::Ref<FP_Input> playerInput;
    lantern::Ref<FP_Controller> playerController;
    lantern::Ref<FP_FootSteps> footSteps;

    // Drawing between physics steps: the body's pose and the bob at the last two steps.
    lantern::Vector3 m_stepPosition[2];
    lantern::Vector3 m_stepBob[2];   // xPos, yPos, 0
    lantern::Vector3 m_stepTilt[2];  // xTilt, 0, zTilt
    bool m_haveSteps = false;
    lantern::InputSystem* m_input = nullptr;  // the world's, taken at creation
};

}  // namespace Ferrowin::PlayerControls
