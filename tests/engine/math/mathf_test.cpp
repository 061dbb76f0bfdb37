/*
 * Pins down the scalar maths functions: interpolation, clamping, stepping, wrapping, angle
 * differences, comparison, rounding and damped motion. Most tests walk a table of inputs with
 * expected results and trace the row, so boundary cases sit beside ordinary ones. The damping
 * tests instead simulate many frames, feeding the returned value and the velocity, which
 * SmoothDamp updates through its reference argument, into the next call.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lantern {
namespace {

// Holds one input with two expected results, which differ only where t lies outside 0 to 1.
struct InterpolationCase {
    float a, b, t;
    float lerp, lerpUnclamped;
};

TEST(Mathf, LerpClampsTButLerpUnclampedExtrapolates) {
    const InterpolationCase cases[] = {
        {0.0f, 10.0f, 0.0f, 0.0f, 0.0f},   {0.0f, 10.0f, 1.0f, 10.0f, 10.0f},
        {0.0f, 10.0f, 0.25f, 2.5f, 2.5f},  {0.0f, 10.0f, -0.5f, 0.0f, -5.0f},
        {0.0f, 10.0f, 1.5f, 10.0f, 15.0f}, {10.0f, -10.0f, 0.75f, -5.0f, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.lerp);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.lerpUnclamped);
    }
}

TEST(Mathf, InverseLerpUndoesLerpAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 6.0f, 3.0f), 0.25f);
    // The range may run downwards: (3 - 6) / (2 - 6) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(6.0f, 2.0f, 3.0f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 6.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 6.0f, -10.0f), 0.0f);
    // Equal ends would divide zero by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(4.0f, 4.0f, 4.0f), 0.0f);
}

TEST(Mathf, ClampKeepsValuesInRange) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    // Integer arguments work as well, with a negative lower bound.
    EXPECT_EQ(Mathf::Clamp(7, -2, 4), 4);
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.1f), 1.0f);
}

struct MoveCase {
    float current, target, maxDelta, expected;
};

TEST(Mathf, MoveTowardsStepsWithoutOvershooting) {
    const MoveCase cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f},                               // a full step
        {0.0f, 10.0f, 10.0f, 10.0f},                             // lands exactly
        {9.0f, 10.0f, 3.0f, 10.0f},                              // would overshoot: stops on target
        {0.0f, 10.0f, 15.0f, 10.0f},                             // more than the whole gap
        {10.0f, 0.0f, 15.0f, 0.0f},  {10.0f, 0.0f, 4.0f, 6.0f},  // downwards
        {1.0f, 0.0f, 5.0f, 0.0f},                                // downwards, would overshoot
        {5.0f, 5.0f, 1.0f, 5.0f},                                // already there
        {2.0f, 10.0f, -1.0f, 1.0f},                              // negative delta moves away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.current << " -> " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(Mathf, RepeatAndPingPongWrapIntoRange) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat has period length, while PingPong has period 2 * length and runs back down in the
    // second half. For t = 4 and length 3, Repeat gives 4 - 3 = 1 and PingPong gives 3 - (4 - 3) =
    // 2. At t = length the two part: Repeat has wrapped to 0 and PingPong is at its peak.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 2.0f, 2.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
        {6.0f, 3.0f, 0.0f, 0.0f}, {-1.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f},
        {7.5f, 3.0f, 1.5f, 1.5f}, {3.0f, 3.0f, 0.0f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t " << c.t << " length " << c.length);
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
    }
    // A tiny negative t rounds to exactly length in t - floor(t / length) * length.
    EXPECT_LT(Mathf::Repeat(-1e-6f, 360.0f), 360.0f);
    // The correction for that rounding must not push the result below zero either.
    EXPECT_GE(Mathf::Repeat(-1e-6f, 360.0f), 0.0f);
}

// The expected delta is signed and runs from the first angle to the second. From -170 to 170 the
// plain difference is 340, which wraps to -20. An exact half turn from 0 to 180 is expected as
// +180.
struct AngleCase {
    float from, to;
    float delta;
};

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    const AngleCase cases[] = {
        {0.0f, 90.0f, 90.0f},    {90.0f, 0.0f, -90.0f},  {350.0f, 10.0f, 20.0f},
        {10.0f, 350.0f, -20.0f}, {0.0f, 720.0f, 0.0f},   {-170.0f, 170.0f, -20.0f},
        {1080.0f, 45.0f, 45.0f}, {0.0f, 180.0f, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f);
        // LerpAngle travels the same short way.
        EXPECT_NEAR(Mathf::LerpAngle(c.from, c.to, 0.5f), c.from + c.delta * 0.5f, 1e-3f);
        // t is clamped to 1, but the result is not wrapped: 350 towards 10 ends at 370.
        EXPECT_NEAR(Mathf::LerpAngle(c.from, c.to, 2.0f), c.from + c.delta, 1e-3f);
    }
}

TEST(Mathf, MoveTowardsAngleStepsTheShortWayWithoutOvershooting) {
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // Going from 10 to 350 the short way means counting down through 0, hence 5 and not 15.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    // Within reach it lands on an angle equivalent to the target, continuing from current.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 45.0f), 370.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(0.0f, 30.0f, 45.0f), 30.0f, 1e-4f);
}

TEST(Mathf, ApproximatelyIsRelativeWithAnExplicitToleranceOverload) {
    // Near 1 the cut-off lies between a difference of 5e-7, which passes, and 1e-5, which fails.
    // At one million the allowance grows with the values, so a gap of 0.5 still passes.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    // Against zero a relative margin shrinks to almost nothing, so even 1e-20 counts as different.
    // Callers comparing with zero should pass a tolerance, as the last two checks do.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-20f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::kEpsilon));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-3f, 1e-3f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1.1e-3f, 1e-3f));
}

TEST(Mathf, SignIsNeverZero) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so its sign bit must not turn the result into -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, IntegerRounding) {
    struct Case {
        float v;
        int round, floor, ceil;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Floor and
    // ceil follow the number line rather than truncating, so -1.2 floors to -2.
    const Case cases[] = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4},  {-2.5f, -2, -3, -2}, {-1.2f, -1, -2, -1},
        {1.7f, 2, 1, 2}, {-0.0f, 0, 0, 0}, {-3.0f, -3, -3, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.round);
        EXPECT_EQ(Mathf::FloorToInt(c.v), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceil);
    }
}

TEST(Mathf, ConstantsConvertBetweenDegreesAndRadians) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::kDeg2Rad, Mathf::kPi);
    EXPECT_FLOAT_EQ(Mathf::kPi * Mathf::kRad2Deg, 180.0f);
    EXPECT_GT(Mathf::kEpsilon, 0.0f);
    // Halving kEpsilon underflows to zero, as happens with the smallest positive subnormal float.
    // It is therefore far too small to serve as a general tolerance.
    EXPECT_EQ(Mathf::kEpsilon / 2.0f, 0.0f);
}

TEST(Mathf, SmoothDampSettlesOnTargetWithoutOvershooting) {
    for (const float target : {10.0f, -10.0f}) {
        SCOPED_TRACE(target);
        float value = 0.0f;
        float velocity = 0.0f;
        // 600 frames at 1/60 s make 10 seconds, over thirty times the smoothing time of 0.3, so
        // the motion has ample time to settle.
        for (int frame = 0; frame < 600; ++frame) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
            // Comparing magnitudes lets one bound cover both the upward and the downward run.
            EXPECT_LE(Mathf::Abs(value), Mathf::Abs(target) + 1e-4f) << "frame " << frame;
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
    // Arriving fast, a spring on its own would swing past the target.
    for (const float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        float velocity = 100.0f * direction;
        const float target = 10.0f * direction;
        // A speed of 100 over 1/30 s would cover about 3.3 units, but the gap is only 1. The
        // result must be the target itself, and the velocity must drop to zero so that the next
        // call does not carry the motion past it.
        EXPECT_EQ(Mathf::SmoothDamp(9.0f * direction, target, velocity, 0.3f, 1.0f / 30.0f),
                  target);
        EXPECT_EQ(velocity, 0.0f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float deltaTime = 1.0f / 60.0f;
    const float maxSpeed = 2.0f;
    // 120 frames last 2 seconds, so at a speed of 2 the value covers only about 4 of the 100
    // units. The limit therefore stays in force for the whole loop.
    for (int frame = 0; frame < 120; ++frame) {
        const float previous = value;
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, deltaTime, maxSpeed);
        // The speed is recovered by dividing a small position change by deltaTime, which magnifies
        // rounding; the extra 1% absorbs that.
        EXPECT_LE((value - previous) / deltaTime, maxSpeed * 1.01f) << "frame " << frame;
    }
    const float before = value;
    float frozenVelocity = velocity;
    // Deriving a velocity from a zero time step would mean 0 / 0. A paused frame must instead
    // return the same value and leave the velocity untouched, which is why a copy is passed and
    // compared afterwards.
    EXPECT_EQ(Mathf::SmoothDamp(before, 100.0f, frozenVelocity, 0.1f, 0.0f), before);
    EXPECT_EQ(frozenVelocity, velocity);
}

}  // namespace
}  // namespace lantern
