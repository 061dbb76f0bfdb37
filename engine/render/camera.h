#pragma once
// Cameras: a perspective view from the object's pose (looking along its forward axis, +Y up).
//
// Screen points are pixels with the origin at the bottom-left corner and +Y up (the input
// system's pointer positions); viewport points are fractions of the screen (0,0 bottom-left,
// 1,1 top-right). In both, z is the distance in metres in front of the camera, along its
// forward axis. The screen is the renderer's target when a renderer runs, else the input
// system's screen size, else 1920 × 1080 (headless runs without input).
//
// Cameras draw in order of `depth` (higher on top; equal depths in hierarchy order); each
// clears as its `clearFlags` say. The main camera is the first enabled camera on an active
// object tagged "MainCamera".

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/ray.h"

namespace lantern {

class World;

/// What a camera does to the picture before it draws.
enum class CameraClearFlags {
    SolidColor,  ///< fills with `backgroundColor` and clears depth
    Depth,       ///< clears depth only: draws over the cameras below
    Nothing,     ///< clears nothing
};
void LanternBindEnum(TypeBuilder<CameraClearFlags>& type);

class Camera final : public Component {
    LANTERN_CLASS(Camera, Component)
public:
    /// Full vertical field of view, degrees (1..179).
    float fieldOfView = 60;
    /// Distances of the near and far clipping planes, metres (0 < near < far).
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    /// Draw order among cameras: higher draws later, on top.
    float depth = 0;
    /// Layers it draws.
    LayerMask cullingMask = LayerMask::Everything();

    /// The main camera of a world, or null.
    static Camera* Main(const World& world);
    /// The screen size in pixels that cameras of `world` map to.
    static Vector2 ScreenSize(const World& world);

    /// Screen size in pixels, and width / height.
    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const;

    /// World space to the camera's view space (+Z forward): the inverse of its pose.
    Matrix4x4 WorldToCameraMatrix() const;
    /// View space to clip space for the current screen.
    Matrix4x4 ProjectionMatrix() const;

    /// A ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    /// A ray from the near plane through a viewport point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    /// Where a world point lands: x, y in 0..1 across the screen, z its distance in front of the
    /// camera (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    /// The world point `viewportPoint.z` metres in front of the camera at a viewport point.
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    /// Sets `fieldOfView` (for scene wiring).
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }

private:
    /// The view-space point at a viewport point, `distance` metres ahead.
    Vector3 ViewPointAt(const Vector3& viewportPoint, float distance) const;
};

}  // namespace lantern
