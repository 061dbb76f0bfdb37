/*
 * Maps points between world, viewport and screen space for a perspective camera, and finds the
 * main camera of a world. The conversions read what they need of the pose, the lens and the screen
 * size on each call, so nothing is cached and a resize shows at once. The screen variants go
 * through the viewport ones, scaling x and y by the screen size and passing z along.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/render/render_target.h"

#include <cmath>

namespace lantern {

void LanternBindEnum(TypeBuilder<CameraClearFlags>& type) {
    type.Name("Lantern.CameraClearFlags")
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
}

void Camera::Bind(TypeBuilder<Camera>& type) {
    type.Name("Lantern.Camera");
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("clearFlags", &Camera::clearFlags);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Operation("SetFieldOfView", &Camera::SetFieldOfView);
}

Camera* Camera::Main(const World& world) {
    // The first enabled camera of the first active object tagged "MainCamera", in hierarchy
    // order: through the cameras (a short list the world keeps) rather than every object.
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

Vector2 Camera::ScreenSize(const World& world) {
    if (const RenderTarget* render = world.GetSystem<RenderTarget>()) {
        const auto [w, h] = render->TargetSize();
        // A target without an area, as 0 × 720, is passed over for the input system's size or the
        // default.
        if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
    }
    if (const InputSystem* input = InputSystem::Of(world)) return input->ScreenSize();
    return InputSystem::kDefaultScreenSize;
}

float Camera::PixelWidth() const { return ScreenSize(GetWorld()).x; }
float Camera::PixelHeight() const { return ScreenSize(GetWorld()).y; }

float Camera::Aspect() const {
    const Vector2 size = ScreenSize(GetWorld());
    // A screen of no height counts as square, which avoids a division by zero.
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The scale is fixed at one, so a scaled camera object does not stretch the view and
    // view-space z stays in metres.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::ViewPointAt(const Vector3& viewportPoint, float distance) const {
    // Half the height of the view at distance 1: tan 30° = 0.577 for 60 degrees. At 16:9, viewport
    // point (1, 0.5) at distance 10 then gives x = 10.26 and y = 0.
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::kDeg2Rad);
    const float x = (viewportPoint.x * 2 - 1) * tanHalf * Aspect();
    const float y = (viewportPoint.y * 2 - 1) * tanHalf;
    return {x * distance, y * distance, distance};
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Transform& t = GetTransform();
    const Vector3 view = ViewPointAt(viewportPoint, nearClipPlane);
    const Quaternion rotation = t.Rotation();
    // The rotated view vector serves twice, as the offset from the camera to the near plane and as
    // the direction, so the near distance must be above 0.
    return Ray(t.Position() + rotation * view, rotation * view);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1);
    // A w of 0 cannot be divided by, so the point is put at the middle of the screen and keeps its
    // view depth.
    if (clip.w == 0) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Transform& t = GetTransform();
    // Undoes WorldToViewportPoint: the pose is applied without scale, as in the view matrix.
    return t.Position() + t.Rotation() * ViewPointAt(viewportPoint, viewportPoint.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    const Vector2 size = ScreenSize(GetWorld());
    return {size.x > 0 ? screenPoint.x / size.x : 0, size.y > 0 ? screenPoint.y / size.y : 0,
            screenPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewportPoint) const {
    const Vector2 size = ScreenSize(GetWorld());
    return {viewportPoint.x * size.x, viewportPoint.y * size.y, viewportPoint.z};
}

}  // namespace lantern
