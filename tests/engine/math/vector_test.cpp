/*
 * Checks the vector types against hand-computed results, mostly on Vector3, with Vector2 and
 * Vector4 covered where they share an operation. Several tests walk a table of cases and put the
 * current case in a SCOPED_TRACE, so a failure inside the loop names its input. Exact comparison
 * is used where a result must be a particular value, such as zero or the target, and Near or
 * EXPECT_NEAR where rounding is expected. The tests share no mutable state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "math_test_helpers.h"

namespace lantern {
namespace {

using testing::Near;

// --- Normalising ----------------------------------------------------------------------------

struct NormalizeCase {
    float length;
    bool becomesZero;
};

// Lengths either side of the 0.00001 cut-off; the cut-off itself normalises to zero.
constexpr NormalizeCase kNormalizeCases[] = {
    {0.0f, true},   {1e-7f, true}, {1e-5f, true}, {1.01e-5f, false},
    {2e-5f, false}, {1.0f, false}, {1e8f, false},
};

// Each length is tried along an axis and along slanted directions. The axis vector has exactly the
// tabled length, so it alone can probe the cut-off closely.
TEST(VectorNormalize, ShortVectorsBecomeZeroOthersUnitLength) {
    const Vector3 direction = Vector3(2.0f, -3.0f, 6.0f) / 7.0f;  // already unit length
    // 9 + 16 = 25, so dividing by 5 gives unit length, just as 4 + 9 + 36 = 49 does with 7 above.
    const Vector2 direction2 = Vector2(3.0f, -4.0f) / 5.0f;
    for (const auto& c : kNormalizeCases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length);
        const Vector3 v = Vector3(c.length, 0.0f, 0.0f);
        const Vector3 slanted = direction * c.length;
        const Vector2 flat = direction2 * c.length;
        // The slanted vectors are left out of this branch: at 1e-5 rounding could put their length
        // on either side of the cut-off.
        if (c.becomesZero) {
            EXPECT_EQ(v.Normalized(), Vector3::Zero());
            EXPECT_EQ(Vector2(c.length, 0.0f).Normalized(), Vector2::Zero());
            EXPECT_EQ(Vector4(c.length, 0.0f, 0.0f, 0.0f).Normalized(), Vector4::Zero());
        } else {
            EXPECT_TRUE(Near(v.Normalized(), Vector3::Right(), 1e-6f));
            EXPECT_TRUE(Near(slanted.Normalized(), direction, 1e-5f));
            EXPECT_TRUE(Near(flat.Normalized(), direction2, 1e-5f));
        }
        // The in-place form must match the copying form bit for bit, for lengths that become zero
        // as well as for the others.
        Vector3 inPlace = slanted;
        inPlace.Normalize();
        EXPECT_EQ(inPlace, slanted.Normalized());
        Vector2 inPlace2 = flat;
        inPlace2.Normalize();
        EXPECT_EQ(inPlace2, flat.Normalized());
    }
}

// --- Angles ---------------------------------------------------------------------------------

struct AngleCase {
    const char* name;
    Vector3 from, to;
    // Unsigned angle, from 0 to 180, so it holds whichever vector comes first.
    float degrees;
};

TEST(VectorAngle, MatchesTheClampedAcosFormula) {
    // The expected values follow from dot / (|from| * |to|). Oblique: 1 / 1.7321 = 0.57735, whose
    // acos is 54.7356 degrees. Obtuse: -1 / (1 * 2) = -0.5, which is 120 degrees.
    const AngleCase cases[] = {
        {"same", Vector3::Forward(), Vector3::Forward(), 0.0f},
        {"perpendicular", Vector3::Forward(), Vector3::Right(), 90.0f},
        {"opposite", Vector3::Up(), Vector3::Down(), 180.0f},
        {"lengths do not matter", Vector3(3.0f, 0.0f, 0.0f), Vector3(0.5f, 0.5f, 0.0f), 45.0f},
        {"oblique", Vector3(1.0f, 1.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f), 54.735610f},
        {"obtuse", Vector3(1.0f, 0.0f, 0.0f), Vector3(-1.0f, std::sqrt(3.0f), 0.0f), 120.0f},
        {"zero vector", Vector3::Zero(), Vector3::Up(), 0.0f},
        // |from| * |to| = 1e-16: below the 1e-15 cut-off, so no direction is trusted.
        {"both tiny", Vector3(1e-8f, 0.0f, 0.0f), Vector3(0.0f, 1e-8f, 0.0f), 0.0f},
        // 1e-8 * 1e-6 = 1e-14: above the cut-off.
        {"tiny but measurable", Vector3(1e-8f, 0.0f, 0.0f), Vector3(0.0f, 1e-6f, 0.0f), 90.0f},
        // 1e-8 * 1.0 = 1e-8: one short vector is fine on its own.
        {"one tiny", Vector3(0.0f, 0.0f, 1e-8f), Vector3(1.0f, 0.0f, 0.0f), 90.0f},
        // |from|^2 * |to|^2 ~ 8e40 overflows a float.
        {"long", Vector3(1e10f, 0.0f, 0.0f), Vector3(1e10f, 1e10f, 0.0f), 45.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f);
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-3f);
        // Dropping z changes the angle, so the 2D result is compared with the 3D one on flattened
        // vectors instead of with c.degrees. "one tiny" flattens to a zero vector, for example,
        // and gives 0 rather than 90.
        EXPECT_NEAR(Vector2::Angle(c.from.ToVector2(), c.to.ToVector2()),
                    Vector3::Angle(Vector3(c.from.ToVector2()), Vector3(c.to.ToVector2())), 1e-3f);
    }
}

TEST(VectorAngle, RoundingPastPlusOrMinusOneIsClampedNotNaN) {
    // Scaling a vector by a non-power of two rounds its components, and for roughly one pair in
    // ten the cosine then comes out just above 1. Try a fixed grid and check every such pair.
    int clampedPairs = 0;
    for (int i = 1; i <= 20; ++i) {
        for (int j = 1; j <= 20; ++j) {
            const Vector3 a(0.37f * static_cast<float>(i), -1.3f, 0.11f * static_cast<float>(j));
            // The factor is positive, from 1.56 at i + j = 2 to 29.3 at i + j = 40, so the true
            // angle between a and b is 0.
            const Vector3 b = a * (0.1f + 0.73f * static_cast<float>(i + j));
            // Taking the product and the root in double keeps them from adding noticeable error or
            // hiding an excess over 1.
            const double rawCosine =
                Vector3::Dot(a, b) / std::sqrt(double(a.SqrMagnitude()) * double(b.SqrMagnitude()));
            // The narrowing matters: an excess too small for a float rounds back to 1.0, where
            // acos is still defined, so such a pair does not exercise the clamp.
            if (static_cast<float>(rawCosine) <= 1.0f) {
                continue;
            }
            ++clampedPairs;
            SCOPED_TRACE(::testing::Message() << a << " and " << b);
            EXPECT_EQ(Vector3::Angle(a, b), 0.0f);
            // Negating b mirrors the cosine to just below -1, which covers the lower end of the
            // clamp.
            EXPECT_NEAR(Vector3::Angle(a, -b), 180.0f, 1e-4f);
            // The flattened pair may land just below 1 instead, where acos is steep: one float
            // step under 1 (about 6e-8) already gives about 0.02 degrees. Hence the wide
            // tolerance.
            EXPECT_NEAR(Vector2::Angle(a.ToVector2(), b.ToVector2()), 0.0f, 5e-2f);
        }
    }
    // Without this count the test would pass with nothing checked if every pair took the continue
    // above.
    EXPECT_GT(clampedPairs, 10) << "the grid no longer exercises the clamp";
}

// The sign agrees with the cross product: Forward x Right is Up, so that turn is positive about Up
// and negative about Down. For the tilted axis, Up x Forward is Right, and its dot with (1, 0.2,
// 0.1) is 1, so the angle is positive.
TEST(VectorAngle, SignedAngleFollowsTheLeftHandedAxis) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()),
                    90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()),
                    -90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()),
                    -90.0f);
    // The axis only picks the sign; it need not be perpendicular.
    EXPECT_FLOAT_EQ(
        Vector3::SignedAngle(Vector3::Up(), Vector3::Forward(), Vector3(1.0f, 0.2f, 0.1f)), 90.0f);
    // The 2D form takes no axis; a turn from Right to Up counts as positive.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
}

// In the cycle Right, Up, Forward each neighbouring pair yields the third; swapping the operands
// flips the result.
TEST(Vector3Basics, CrossProductIsLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(Vector3Basics, IndexingAndOutOfRange) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    // The write has to reach the field itself, which the read of v.z below confirms.
    v[2] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    const Vector2 flat(4.0f, 5.0f);
    EXPECT_EQ(flat[1], 5.0f);
    // The bound follows the type: 2 is valid for Vector3 but not here, and 3 is valid only for
    // Vector4.
    EXPECT_THROW(flat[2], std::out_of_range);
    Vector4 h(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(h[3], 4.0f);
    EXPECT_THROW(h[4], std::out_of_range);
}

TEST(Vector3Basics, EqualityIsExactApproximatelyTakesATolerance) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    // Floats near 3 are about 2.4e-7 apart, so adding 1e-6 really does produce a different value,
    // about four steps up.
    const Vector3 b(1.0f, 2.0f, 3.0f + 1e-6f);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(Vector3::Approximately(a, b));
    EXPECT_FALSE(Vector3::Approximately(a, Vector3(1.0f, 2.0f, 3.001f)));
    EXPECT_TRUE(Vector3::Approximately(a, Vector3(1.0f, 2.0f, 3.001f), 0.01f));
}

// --- Moving ---------------------------------------------------------------------------------

struct MoveCase {
    Vector3 current, target;
    // A distance in the units of the vectors, not a fraction of the way as in Lerp.
    float maxDistanceDelta;
    Vector3 expected;
};

TEST(VectorMoveTowards, StepsInAStraightLineAndNeverOvershoots) {
    // From (0, 0, 0) to (3, 4, 0) the distance is 5, so a step of 2.5 covers half and ends at
    // (1.5, 2, 0).
    const MoveCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3.0f, {3, 0, 0}},   {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},     // exactly the distance
        {{0, 0, 0}, {3, 4, 0}, 50.0f, {3, 4, 0}},    // more than the distance
        {{1, 1, 1}, {1, 1, 1}, 1.0f, {1, 1, 1}},     // already there
        {{0, 0, 0}, {0, 0, 10}, -2.0f, {0, 0, -2}},  // negative moves away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.current << " -> " << c.target << " by " << c.maxDistanceDelta);
        EXPECT_TRUE(
            Near(Vector3::MoveTowards(c.current, c.target, c.maxDistanceDelta), c.expected, 1e-5f));
        // The last case differs only in z, so flattened it becomes two equal points with a
        // negative step; both versions must still agree there.
        EXPECT_TRUE(Near(
            Vector2::MoveTowards(c.current.ToVector2(), c.target.ToVector2(), c.maxDistanceDelta),
            Vector3::MoveTowards(Vector3(c.current.ToVector2()), Vector3(c.target.ToVector2()),
                                 c.maxDistanceDelta)
                .ToVector2(),
            1e-5f));
    }
}

TEST(VectorMoveTowards, RepeatedStepsArriveExactlyOnTarget) {
    const Vector3 target(2.0f, -1.0f, 7.5f);
    Vector3 position(-3.0f, 4.0f, 0.0f);
    const float step = 0.37f;
    float previousDistance = Vector3::Distance(position, target);
    int frames = 0;
    // The exact comparison is intended: the last step must return the target itself, not a point
    // close to it. The frame cap ends the loop if that never happens.
    while (position != target && frames < 1000) {
        position = Vector3::MoveTowards(position, target, step);
        const float distance = Vector3::Distance(position, target);
        EXPECT_LE(distance, previousDistance);
        previousDistance = distance;
        ++frames;
    }
    EXPECT_EQ(position, target);
    // The offset (5, -5, 7.5) has length 10.31, and 10.31 / 0.37 = 27.9, so 28 steps. The start is
    // written out again because position has moved.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(Vector3::Distance({-3, 4, 0}, target) / step)));
}

TEST(VectorRotateTowards, TurnsByAtMostTheStepAndStopsOnTarget) {
    const Vector3 current = Vector3::Forward() * 2.0f;
    const Vector3 target = Vector3::Right() * 5.0f;
    const float quarterTurn = Mathf::kPi / 2.0f;

    // The third argument limits the turn in radians, the fourth the change of length: 90 / 3 = 30
    // degrees, and 2 + 1 = 3 on the way to 5.
    const Vector3 step = Vector3::RotateTowards(current, target, quarterTurn / 3.0f, 1.0f);
    EXPECT_NEAR(Vector3::Angle(current, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(step, target), 60.0f, 1e-3f);
    EXPECT_NEAR(step.Magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(step.y, 0.0f, 1e-6f);  // stays in the plane of the two

    // Generous limits land exactly on the target instead of passing it.
    EXPECT_TRUE(Near(Vector3::RotateTowards(current, target, 10.0f, 100.0f), target, 1e-5f));
    // Magnitude limit binds independently of the angle.
    EXPECT_NEAR(Vector3::RotateTowards(current, target, 10.0f, 0.5f).Magnitude(), 2.5f, 1e-5f);
    // Turning away stops once pointing opposite.
    const Vector3 away = Vector3::RotateTowards(current, target, -10.0f, 0.0f);
    // The vectors start 90 degrees apart, so 10 radians would go far past opposite without the
    // stop. The zero length limit keeps the magnitude at 2.
    EXPECT_NEAR(Vector3::Angle(away, target), 180.0f, 1e-2f);
    EXPECT_NEAR(away.Magnitude(), 2.0f, 1e-5f);
    // Opposite directions still turn by the requested step.
    const Vector3 fromOpposite =
        Vector3::RotateTowards(Vector3::Back(), Vector3::Forward(), quarterTurn, 0.0f);
    // Opposite vectors define no unique plane to turn in, so only the angle is checked, not the
    // direction taken.
    EXPECT_NEAR(Vector3::Angle(Vector3::Back(), fromOpposite), 90.0f, 1e-3f);
    // A zero vector has no direction: it just moves.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Zero(), target, 1.0f, 2.0f),
                     Vector3::Right() * 2.0f, 1e-5f));
}

TEST(VectorLerp, ClampedAndUnclamped) {
    const Vector3 a(0.0f, 10.0f, -2.0f);
    const Vector3 b(4.0f, 0.0f, 2.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.0f), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 1.0f), b);
    // A quarter of the way: 0 + 1, 10 - 2.5 and -2 + 1.
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3(1.0f, 7.5f, -1.0f), 1e-6f));
    EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -3.0f), a);
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(8.0f, -10.0f, 6.0f), 1e-6f));
    EXPECT_TRUE(Near(Vector2::Lerp({0, 0}, {2, 4}, 2.0f), Vector2(2, 4), 1e-6f));
    EXPECT_TRUE(Near(Vector2::LerpUnclamped({0, 0}, {2, 4}, -1.0f), Vector2(-2, -4), 1e-6f));
}

// --- Projection and friends ------------------------------------------------------------------

TEST(VectorProjection, ProjectAndProjectOnPlaneSplitTheVector) {
    const Vector3 v(3.0f, 4.0f, -2.0f);
    // The normals have lengths 1, 5 and 1.414, because the projection must not depend on the
    // length of the normal.
    for (const Vector3 normal :
         {Vector3::Up(), Vector3(0.0f, 5.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f)}) {
        SCOPED_TRACE(::testing::Message() << "normal " << normal);
        const Vector3 along = Vector3::Project(v, normal);
        const Vector3 across = Vector3::ProjectOnPlane(v, normal);
        EXPECT_TRUE(Near(along + across, v, 1e-5f));
        EXPECT_NEAR(Vector3::Dot(across, normal), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Cross(along, normal).Magnitude(), 0.0f, 1e-5f);
    }
    EXPECT_TRUE(
        Near(Vector3::Project(v, Vector3(0.0f, 5.0f, 0.0f)), Vector3(0.0f, 4.0f, 0.0f), 1e-6f));
    // A zero normal gives no direction to project on: nothing lies along it and all of v remains,
    // so the two parts still add up to v.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
}

TEST(VectorProjection, ReflectMirrorsAboutTheNormal) {
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.5f), Vector3::Up()),
                     Vector3(1.0f, 1.0f, 0.5f), 1e-6f));
    EXPECT_TRUE(
        Near(Vector2::Reflect(Vector2(1.0f, -1.0f), Vector2::Up()), Vector2(1.0f, 1.0f), 1e-6f));
    const Vector3 diagonal = Vector3(1.0f, 1.0f, 0.0f).Normalized();
    // The dot of Left with the diagonal is -0.7071; subtracting twice that times the normal adds
    // (1, 1, 0) to (-1, 0, 0), which gives Up.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3::Left(), diagonal), Vector3::Up(), 1e-6f));
}

TEST(VectorProjection, ClampMagnitudeOnlyShortens) {
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(3.0f, 0.0f, 4.0f), 2.5f),
                     Vector3(1.5f, 0.0f, 2.0f), 1e-6f));
    // Length 5 is under the limit of 10, so the vector must come back unchanged, hence the exact
    // comparison.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3.0f, 0.0f, 4.0f), 10.0f), Vector3(3.0f, 0.0f, 4.0f));
    EXPECT_TRUE(
        Near(Vector2::ClampMagnitude(Vector2(6.0f, 8.0f), 5.0f), Vector2(3.0f, 4.0f), 1e-6f));
}

TEST(VectorProjection, AnyPerpendicularIsUnitAndPerpendicular) {
    // All three axes are included because a cross product with one fixed helper axis would vanish
    // for an input parallel to it.
    const Vector3 inputs[] = {Vector3::Right(), Vector3::Up(),    Vector3::Forward(),
                              {1, 1, 1},        {-3, 0.1f, 0.2f}, {1e-3f, 0, 1e-3f}};
    for (const Vector3 v : inputs) {
        SCOPED_TRACE(::testing::Message() << v);
        const Vector3 p = Vector3::AnyPerpendicular(v);
        EXPECT_NEAR(p.Magnitude(), 1.0f, 1e-5f);
        // Normalising v makes the dot a cosine; with the raw 1e-3 input even a clearly tilted p
        // would give a tiny value.
        EXPECT_NEAR(Vector3::Dot(p, v.Normalized()), 0.0f, 1e-5f);
    }
    EXPECT_EQ(Vector3::AnyPerpendicular(Vector3::Zero()), Vector3::Zero());
}

}  // namespace
}  // namespace lantern
