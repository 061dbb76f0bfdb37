#include "engine/math/quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace lantern {
namespace {

constexpr float kNormalizeEpsilon = 0.00001f;
// Below this cosine of the pitch (i.e. within about 0.00006° of ±90°) yaw and roll are treated
// as one degree of freedom.
constexpr double kGimbalCosine = 1e-6;

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

Quaternion Sum(Quaternion a, Quaternion b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Halfway-vector construction; well conditioned unless from and to are nearly opposite.
// Both must be unit length.
Quaternion TurnBetweenUnit(Vector3 from, Vector3 to) {
    const Vector3 axis = Vector3::Cross(from, to);
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + Vector3::Dot(from, to)).Normalized();
}

// The rotation whose columns are the given orthonormal basis vectors.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of 4w, 4x, 4y, 4z to stay accurate.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Degrees wrapped into [0, 360) after rounding to float.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const Quaternion relative = Inverse(a) * b;
    const float sine =
        std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    // atan2 keeps small angles accurate where acos(dot) would round them to zero.
    return 2.0f * std::atan2(sine, Mathf::Abs(relative.w)) * Mathf::kRad2Deg;
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const Vector3 unitAxis = axis.Normalized();
    if (unitAxis == Vector3::Zero()) {
        return Identity();
    }
    const float halfAngle = angleDegrees * Mathf::kDeg2Rad * 0.5f;
    const float sine = std::sin(halfAngle);
    return {unitAxis.x * sine, unitAxis.y * sine, unitAxis.z * sine, std::cos(halfAngle)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float halfX = xDegrees * Mathf::kDeg2Rad * 0.5f;
    const float halfY = yDegrees * Mathf::kDeg2Rad * 0.5f;
    const float halfZ = zDegrees * Mathf::kDeg2Rad * 0.5f;
    const float sx = std::sin(halfX), cx = std::cos(halfX);
    const float sy = std::sin(halfY), cy = std::cos(halfY);
    const float sz = std::sin(halfZ), cz = std::cos(halfZ);
    // Expanded qY * qX * qZ.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::Euler(Vector3 anglesDegrees) {
    return Euler(anglesDegrees.x, anglesDegrees.y, anglesDegrees.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 unitFrom = from.Normalized();
    const Vector3 unitTo = to.Normalized();
    if (unitFrom == Vector3::Zero() || unitTo == Vector3::Zero()) {
        return Identity();
    }
    if (Vector3::Dot(unitFrom, unitTo) > -0.9999f) {
        return TurnBetweenUnit(unitFrom, unitTo);
    }
    // Nearly opposite: a half turn onto -from, then the small remaining turn onto to.
    const Vector3 axis = Vector3::AnyPerpendicular(unitFrom);
    const Quaternion halfTurn(axis.x, axis.y, axis.z, 0.0f);
    return TurnBetweenUnit(-unitFrom, unitTo) * halfTurn;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 unitForward = forward.Normalized();
    if (unitForward == Vector3::Zero()) {
        return Identity();
    }
    const Vector3 right = Vector3::Cross(up.Normalized(), unitForward).Normalized();
    if (right == Vector3::Zero()) {
        return FromToRotation(Vector3::Forward(), unitForward);
    }
    const Vector3 trueUp = Vector3::Cross(unitForward, right);
    return FromBasis(right, trueUp, unitForward);
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrNorm = Dot(q, q);
    const Quaternion conjugate(-q.x, -q.y, -q.z, q.w);
    if (sqrNorm == 0.0f) {
        return conjugate;
    }
    return Scaled(conjugate, 1.0f / sqrNorm);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) {
        b = Negated(b);
    }
    return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        b = Negated(b);
        cosine = -cosine;
    }
    // Nearly equal: sin(theta) is too small to divide by, and the chord is the arc anyway.
    if (cosine > 0.9995f) {
        return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).Normalized();
    }
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    const float weightA = std::sin((1.0f - t) * theta) / sine;
    const float weightB = std::sin(t * theta) / sine;
    return Sum(Scaled(a, weightA), Scaled(b, weightB)).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) {
        return to;
    }
    // Turning away stops 180 degrees from to.
    return SlerpUnclamped(from, to, Mathf::Max(maxDegreesDelta, angle - 180.0f) / angle);
}

Vector3 Quaternion::EulerAngles() const {
    // Double precision, and dividing by the squared norm instead of assuming unit length, make
    // the matrix below exactly orthogonal for the rotation these float components describe.
    // Near gimbal lock yaw and roll come from tiny terms, so that exactness is what keeps the
    // three angles consistent with each other.
    const double qx = x, qy = y, qz = z, qw = w;
    const double sqrNorm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (sqrNorm == 0.0) {
        return Vector3::Zero();
    }
    const double s = 2.0 / sqrNorm;
    const double m00 = 1.0 - s * (qy * qy + qz * qz);
    const double m01 = s * (qx * qy - qw * qz);
    const double m02 = s * (qx * qz + qw * qy);
    const double m10 = s * (qx * qy + qw * qz);
    const double m11 = 1.0 - s * (qx * qx + qz * qz);
    const double m12 = s * (qy * qz - qw * qx);
    const double m22 = 1.0 - s * (qx * qx + qy * qy);

    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > kGimbalCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Only yaw - roll (looking down) or yaw + roll (looking up) is defined; put it all in yaw.
        const double pitchSign = -m12 >= 0.0 ? 1.0 : -1.0;
        yaw = std::atan2(pitchSign * m01, m00);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees),
            WrapDegrees(roll * kToDegrees)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion q = Normalized();
    const Vector3 vectorPart(q.x, q.y, q.z);
    const float sine = vectorPart.Magnitude();
    if (sine < 1e-7f) {
        angleDegrees = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angleDegrees = 2.0f * std::atan2(sine, q.w) * Mathf::kRad2Deg;
    axis = vectorPart / sine;
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < kNormalizeEpsilon) {
        return Identity();
    }
    return Scaled(*this, 1.0f / length);
}

void Quaternion::Normalize() { *this = Normalized(); }

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 axis(q.x, q.y, q.z);
    const Vector3 t = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * t + Vector3::Cross(axis, t);
}

bool operator==(Quaternion a, Quaternion b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace lantern
