/*
 * Comparison helpers for tests on floating-point vectors, matrices, rotations and angles. Three of
 * them return an AssertionResult carrying the values and the tolerance or measured difference, so
 * they belong inside EXPECT_TRUE; the unit-length check returns a plain bool and prints nothing by
 * itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace lantern::testing {

// Use as EXPECT_TRUE(Near(actual, expected, tolerance)) so failures print both values.
template <typename V>
::testing::AssertionResult Near(const V& actual, const V& expected, float tolerance) {
    // V must supply a static Approximately taking a tolerance, and a stream operator for the
    // failure text.
    if (V::Approximately(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\n  actual:   " << actual << "\n  expected: " << expected << "\n  tolerance "
           << tolerance;
}

// Rotations equal to within toleranceDegrees, treating q and -q alike.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float toleranceDegrees) {
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\n  actual:   " << actual << "\n  expected: " << expected << "\n  differ by "
           << angle << " degrees";
}

// Angles in degrees equal modulo 360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float toleranceDegrees) {
    // DeltaAngle wraps the difference before Abs drops its sign, so 359 and 1 differ by 2 rather
    // than 358.
    const float difference = Mathf::Abs(Mathf::DeltaAngle(actual, expected));
    if (difference <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual << " and " << expected << " differ by " << difference << " degrees";
}

// The tolerance applies to the squared length, so 1e-5 allows the length itself to be off by about
// 5e-6.
inline bool IsUnit(Quaternion q, float tolerance = 1e-5f) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           Mathf::Abs(Quaternion::Dot(q, q) - 1.0f) <= tolerance;
}

}  // namespace lantern::testing
