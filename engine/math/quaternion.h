#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace lantern {

/// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Angles at this API are
/// in degrees. Positive angles turn clockwise when seen from the tip of the axis (left-handed),
/// so a positive turn about Up takes Forward towards Right.
struct Quaternion {
    float x = 0.0f;  ///< Vector part, X.
    float y = 0.0f;  ///< Vector part, Y.
    float z = 0.0f;  ///< Vector part, Z.
    float w = 1.0f;  ///< Scalar part.

    /// The identity rotation.
    constexpr Quaternion() = default;
    /// Quaternion from raw components; not normalised.
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    /// No rotation.
    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// Four-dimensional dot product; |Dot| is 1 for equal rotations, 0 for rotations 180° apart.
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees, in [0, 180], of the rotation that takes a to b.
    static float Angle(Quaternion a, Quaternion b);

    /// Rotation of angleDegrees about axis (any length). A zero axis gives the identity.
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    /// Rotation from Euler angles in degrees: roll about Z first, then pitch about X, then yaw
    /// about Y (Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)).
    /// Positive pitch looks down.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    /// Euler(angles.x, angles.y, angles.z).
    static Quaternion Euler(Vector3 anglesDegrees);
    /// Rotation that turns direction `from` onto direction `to` (neither need be unit length)
    /// about the axis perpendicular to both. Opposite directions turn 180° about some axis
    /// perpendicular to from; a zero vector gives the identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Rotation whose Forward is `forward` and whose Up lies as close to `up` as possible. A zero
    /// forward gives the identity; a forward parallel to up gives the FromToRotation from Forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    /// The opposite rotation (conjugate divided by squared norm).
    static Quaternion Inverse(Quaternion q);
    /// Interpolation along the chord, renormalised; t clamped to [0, 1], short way round.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Interpolation along the chord, renormalised, for any t; short way round.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Constant-speed interpolation along the arc; t clamped to [0, 1], short way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Constant-speed interpolation along the arc for any t (extrapolates); short way round.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// from turned towards to by at most maxDegreesDelta degrees, never past it (a step that
    /// reaches it returns to exactly). A negative maxDegreesDelta turns away, stopping 180° from
    /// to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    /// At ±90° pitch yaw and roll are not separable; z is then reported as 0.
    Vector3 EulerAngles() const;
    /// Angle in degrees, in [0, 360), and unit axis of this rotation; the identity reports angle 0
    /// about Right.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    /// Unit-length copy; a (nearly) zero quaternion gives the identity.
    Quaternion Normalized() const;
    /// Makes this unit length; a (nearly) zero quaternion becomes the identity.
    void Normalize();
};

/// Composition: (a * b) applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b);
/// v rotated by q (q must be unit length).
Vector3 operator*(Quaternion q, Vector3 v);
/// Same rotation: |Dot(a, b)| > 1 - 1e-6, so q and -q compare equal.
bool operator==(Quaternion a, Quaternion b);

/// Writes "(x, y, z, w)".
std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace lantern
