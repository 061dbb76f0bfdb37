#pragma once
// What Vector2, Vector3 and Vector4 compute alike, written once for any of them. Their source
// files define their operations with these; the types' own headers are what callers include.

#include <cmath>

#include "engine/math/mathf.h"

namespace lantern::vector_ops {

template <typename V>
V Normalized(V v) {
    const float length = v.Magnitude();
    if (length > V::kNormalizeEpsilon) {
        return v / length;
    }
    return V::Zero();
}

template <typename V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDistance));
}

template <typename V>
V Reflect(V inDirection, V inNormal) {
    return inDirection - 2.0f * V::Dot(inNormal, inDirection) * inNormal;
}

template <typename V>
V ClampMagnitude(V v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    if (sqrLength > maxLength * maxLength) {
        return v * (maxLength / std::sqrt(sqrLength));
    }
    return v;
}

/// The unsigned angle between two vectors in degrees; 0 when either is (nearly) zero.
template <typename V>
float Angle(V from, V to) {
    // The product of squared lengths is taken in double so long vectors do not overflow it.
    const double denominator = std::sqrt(static_cast<double>(from.SqrMagnitude()) *
                                         static_cast<double>(to.SqrMagnitude()));
    if (denominator < 1e-15) {
        return 0.0f;
    }
    const float cosine = Mathf::Clamp(
        static_cast<float>(static_cast<double>(V::Dot(from, to)) / denominator), -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::kRad2Deg;
}

template <typename V>
bool Approximately(V a, V b, float tolerance) {
    return (a - b).SqrMagnitude() <= tolerance * tolerance;
}

}  // namespace lantern::vector_ops
