/*
 * Tests rotations stored as quaternions: turning vectors, composing and inverting, measuring
 * angles, converting to and from Euler angles, building from directions, and interpolating.
 * Because q and -q describe the same rotation, most comparisons go through SameRotation or through
 * the effect on a vector instead of comparing components. The Euler tests share one table, and
 * later sections lean on earlier ones: AngleAxis and Euler supply inputs and expected values for
 * the rest, and Angle is the measuring stick for interpolation and stepping.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "math_test_helpers.h"

namespace lantern {
namespace {

using testing::IsUnit;
using testing::Near;
using testing::SameAngle;
using testing::SameRotation;

// --- Rotating vectors and composing ----------------------------------------------------------

TEST(QuaternionRotate, PositiveAnglesTurnClockwiseSeenFromTheAxisTip) {
    struct Case {
        float degrees;
        Vector3 axis, v, expected;
    };
    // The two diagonal axes are not unit length, so AngleAxis has to normalise them: a half turn
    // about (1, 1, 0) swaps x and y, and a third of a turn about (2, 2, 2) moves x to y. A zero
    // axis gives no direction to turn about, so the last row expects the vector unchanged whatever
    // the angle.
    const Case cases[] = {
        {90.0f, Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {90.0f, Vector3::Up(), Vector3::Right(), Vector3::Back()},
        {90.0f, Vector3::Right(), Vector3::Forward(), Vector3::Down()},
        {90.0f, Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {-90.0f, Vector3::Up(), Vector3::Forward(), Vector3::Left()},
        {180.0f, Vector3(1.0f, 1.0f, 0.0f), Vector3::Right(), Vector3::Up()},
        {120.0f, Vector3(2.0f, 2.0f, 2.0f), Vector3::Right(), Vector3::Up()},
        {37.0f, Vector3::Zero(), Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " about " << c.axis << " of " << c.v);
        const Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
        // This also covers the zero axis, where dividing by the axis length would give NaN.
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * c.v, c.expected, 1e-5f));
    }
}

TEST(QuaternionRotate, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // Pitch first takes Forward to Down, which yaw leaves alone; yaw first would give Right.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down(), 1e-5f));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right(), 1e-5f));

    // Unrelated angles on three axes guard against an agreement that holds only for quarter turns.
    const Quaternion a = Quaternion::Euler(12.0f, -70.0f, 33.0f);
    const Quaternion b = Quaternion::Euler(-48.0f, 5.0f, 160.0f);
    const Vector3 v(0.3f, -2.0f, 1.5f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
}

TEST(QuaternionRotate, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(25.0f, 140.0f, -75.0f);
    const Vector3 v(4.0f, -1.0f, 2.0f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity(), 1e-3f));
    // A scaled quaternion still inverts to the multiplicative inverse.
    const Quaternion scaled(q.x * 2.0f, q.y * 2.0f, q.z * 2.0f, q.w * 2.0f);
    // Doubling the components makes the squared length 4. The conjugate alone would give a product
    // with w = 4, so Inverse must also divide by the squared length to reach 1.
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3(product.x, product.y, product.z).Magnitude(), 0.0f, 1e-5f);
}

TEST(QuaternionRotate, DefaultAndNormalizedFallBackToIdentity) {
    EXPECT_EQ(Quaternion().w, 1.0f);
    // A zero quaternion has no direction to keep, so normalising it yields the identity instead of
    // dividing by zero.
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).Normalized().w, 1.0f);
    // The length is sqrt(9 + 16) = 5, which gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
    Quaternion scaled(0.0f, 3.0f, 0.0f, 4.0f);
    scaled.Normalize();
    EXPECT_FLOAT_EQ(scaled.y, 0.6f);
    EXPECT_FLOAT_EQ(scaled.w, 0.8f);
}

// --- Angle and equality ---------------------------------------------------------------------

TEST(QuaternionAngle, MeasuresTheRelativeRotationIncludingSmallOnes) {
    const Quaternion identity = Quaternion::Identity();
    const Vector3 axis(0.2f, 1.0f, -0.4f);
    struct Case {
        float degrees, expected;
    };
    // Expected angles are unsigned and at most 180, because the shorter way round is measured: 270
    // becomes 90, 359 becomes 1 and -30 becomes 30.
    const Case cases[] = {{0.0f, 0.0f},     {0.01f, 0.01f},  {1.0f, 1.0f},    {90.0f, 90.0f},
                          {180.0f, 180.0f}, {270.0f, 90.0f}, {-30.0f, 30.0f}, {359.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Quaternion q = Quaternion::AngleAxis(c.degrees, axis);
        // The 0.01 degree row is the hard one. Its w is the cosine of 0.005 degrees, about 1 -
        // 4e-9, which rounds to 1 in a float. An angle taken from the arc cosine of the dot
        // product alone would come out as 0 and miss this tolerance.
        EXPECT_NEAR(Quaternion::Angle(identity, q), c.expected, 2e-3f);
        const Quaternion base = Quaternion::Euler(30.0f, 60.0f, -10.0f);
        // Turning both sides by the same base must not change the angle between them. The
        // tolerance is wider because the product adds rounding of its own.
        EXPECT_NEAR(Quaternion::Angle(base, base * q), c.expected, 2e-2f);
    }
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 1e-3f);
}

TEST(QuaternionAngle, EqualityTreatsNegatedAsSameAndHasAFixedTolerance) {
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // A full turn gives w = cos(180) = -1, so this equality also depends on ignoring the overall
    // sign.
    EXPECT_TRUE(Quaternion::Identity() == Quaternion::AngleAxis(360.0f, Vector3::Up()));
    // Dot > 1 - 1e-6 admits differences up to about 0.16 degrees.
    EXPECT_TRUE(Quaternion::Identity() == Quaternion::AngleAxis(0.1f, Vector3::Up()));
    // The dot product is the cosine of half the angle. For 0.25 degrees it falls short of 1 by
    // about 2.4e-6, beyond the 1e-6 limit, while 0.1 degrees falls short by only about 4e-7.
    EXPECT_FALSE(Quaternion::Identity() == Quaternion::AngleAxis(0.25f, Vector3::Up()));
    EXPECT_FALSE(Quaternion::Identity() == Quaternion::AngleAxis(180.0f, Vector3::Up()));
}

TEST(QuaternionAngle, AgreesWithVectorSignedAngle) {
    // The values stay strictly inside -180 to 180, since a half turn either way gives the same
    // vector and its sign would be ambiguous.
    for (const float degrees : {-170.0f, -90.0f, -30.0f, 0.0f, 45.0f, 120.0f, 179.0f}) {
        SCOPED_TRACE(degrees);
        const Vector3 turned = Quaternion::AngleAxis(degrees, Vector3::Up()) * Vector3::Forward();
        EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), turned, Vector3::Up()), degrees,
                    1e-3f);
    }
}

TEST(QuaternionAngle, ToAngleAxisRoundTrips) {
    const Vector3 axis = Vector3(1.0f, -2.0f, 0.5f).Normalized();
    // Angles above 180 must come back as they went in, not as the shorter turn about the opposite
    // axis. At 181 degrees w is already negative, so this fails if the conversion drops that sign.
    for (const float degrees : {1.0f, 45.0f, 179.0f, 181.0f, 350.0f}) {
        SCOPED_TRACE(degrees);
        float angle = 0.0f;
        Vector3 recoveredAxis;
        Quaternion::AngleAxis(degrees, axis).ToAngleAxis(angle, recoveredAxis);
        EXPECT_NEAR(angle, degrees, 1e-3f);
        EXPECT_TRUE(Near(recoveredAxis, axis, 1e-5f));
    }
    // Starting at -1 proves that the call writes the angle even when there is no rotation.
    float angle = -1.0f;
    Vector3 recoveredAxis;
    Quaternion::Identity().ToAngleAxis(angle, recoveredAxis);
    EXPECT_EQ(angle, 0.0f);
    // The identity has no axis of its own, yet callers still receive one of unit length that they
    // can use directly.
    EXPECT_EQ(recoveredAxis.Magnitude(), 1.0f);
}

// --- Euler angles ---------------------------------------------------------------------------

struct EulerCase {
    // x is pitch, y is yaw and z is roll.
    Vector3 degrees;
    bool anglesComeBack;  // false where another triple names the same rotation
    float tolerance;      // degrees, per angle
};

// Both the composition test and the round-trip test read this table. The tolerance is used only
// where anglesComeBack is true, so the other rows leave it at 0. Inputs outside one turn are
// deliberate: 735 is the same angle as 15, and 270.1 the same as -89.9.
constexpr EulerCase kEulerCases[] = {
    {{0, 0, 0}, true, 1e-4f},
    {{30, 0, 0}, true, 1e-3f},
    {{0, 45, 0}, true, 1e-3f},
    {{0, 0, 60}, true, 1e-3f},
    {{10, 20, 30}, true, 1e-3f},
    {{-10, -20, -30}, true, 1e-3f},
    {{45, 135, -60}, true, 1e-3f},
    {{-80, 10, 350}, true, 1e-3f},
    {{80, 250, 100}, true, 1e-3f},
    {{0, 735, -365}, true, 1e-3f},
    {{359.9f, 0.1f, 180}, true, 1e-3f},
    {{0, -1e-4f, 0}, true, 1e-3f},
    // Near gimbal lock the float components carry less information about yaw and roll.
    {{89, 30, 20}, true, 2e-3f},
    {{89.9f, 30, 20}, true, 1e-3f},
    {{89.99f, -30, 20}, true, 2e-2f},
    {{-89.9f, 45, -45}, true, 2e-3f},
    {{-89.99f, 170, 10}, true, 2e-2f},
    {{270.1f, 10, 10}, true, 2e-3f},
    // At gimbal lock only yaw -/+ roll is defined: with roll 0 the angles come back.
    {{90, 30, 0}, true, 1e-3f},
    {{-90, 60, 0}, true, 1e-3f},
    {{90, 30, 40}, false, 0},
    {{-90, -120, 75}, false, 0},
    // Pitch beyond 90 is reported as the equivalent pitch within [-90, 90].
    {{120, 30, 40}, false, 0},
    {{-135, 200, -10}, false, 0},
};

TEST(QuaternionEuler, AppliesRollThenPitchThenYaw) {
    for (const auto& c : kEulerCases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.degrees);
        const Vector3 d = c.degrees;
        // The right operand acts first, so reading from right to left gives roll about z, pitch
        // about x, then yaw about y.
        const Quaternion composed = Quaternion::AngleAxis(d.y, Vector3::Up()) *
                                    Quaternion::AngleAxis(d.x, Vector3::Right()) *
                                    Quaternion::AngleAxis(d.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(d), composed, 1e-3f));
    }
    // Positive pitch looks down, positive yaw turns right.
    EXPECT_TRUE(Near(Quaternion::Euler(30.0f, 0.0f, 0.0f) * Vector3::Forward(),
                     Vector3(0.0f, -0.5f, std::sqrt(3.0f) / 2.0f), 1e-5f));
    EXPECT_TRUE(
        Near(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::Forward(), Vector3::Right(), 1e-5f));
}

TEST(QuaternionEuler, EulerAnglesRoundTripsTheTable) {
    for (const auto& c : kEulerCases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.degrees);
        const Quaternion q = Quaternion::Euler(c.degrees);
        const Vector3 angles = q.EulerAngles();
        // The range is half open. Wrapping a tiny negative angle such as the -1e-4 yaw must not
        // produce 360 itself.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        // This must hold for every row, including those whose angles change: (120, 30, 40) is the
        // same rotation as (60, 210, 220).
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-3f)) << "angles " << angles;
        if (c.anglesComeBack) {
            // The input may be negative or beyond a full turn while the output is not, so the
            // angles are compared modulo 360.
            EXPECT_TRUE(SameAngle(angles.x, c.degrees.x, c.tolerance));
            EXPECT_TRUE(SameAngle(angles.y, c.degrees.y, c.tolerance));
            EXPECT_TRUE(SameAngle(angles.z, c.degrees.z, c.tolerance));
        }
    }
}

TEST(QuaternionEuler, GimbalLockReportsZeroRoll) {
    // With pitch at 90 or -90, yaw and roll turn about the same line and only their combination
    // matters. (90, 30, 40) is the same rotation as (90, -10, 0), so roll can be fixed at zero and
    // yaw can carry the rest.
    for (const Vector3 d : {Vector3(90, 30, 40), Vector3(-90, -120, 75), Vector3(270, 5, 5)}) {
        SCOPED_TRACE(::testing::Message() << "Euler" << d);
        const Vector3 angles = Quaternion::Euler(d).EulerAngles();
        // Pitch may return as 270 where -90 went in, hence the modulo comparison.
        EXPECT_TRUE(SameAngle(angles.x, d.x, 1e-2f));
        EXPECT_EQ(angles.z, 0.0f);
    }
}

TEST(QuaternionEuler, RandomRotationsRoundTripIncludingNearGimbal) {
    // A fixed seed repeats the generator's sequence on each run, so a reported case can be
    // replayed.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> anyAngle(-360.0f, 360.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Largest distances from vertical pitch, in degrees. They approach the point where the
    // conversion has to switch to its gimbal lock handling, so both sides of that switch are
    // sampled.
    const float gimbalOffsets[] = {0.0f, 1e-5f, 1e-4f, 1e-3f, 1e-2f, 0.1f};
    for (int i = 0; i < 500; ++i) {
        Quaternion q;
        // Even cases take a random axis and angle. Odd cases sit next to gimbal lock, alternating
        // between +90 and -90 pitch, and the offset changes after every fourth case: i = 5 uses
        // +90 with an offset of up to 1e-5.
        if (i % 2 == 0) {
            q = Quaternion::AngleAxis(anyAngle(random),
                                      Vector3(unit(random), unit(random), unit(random)));
        } else {
            const float pitch =
                (i % 4 == 1 ? 90.0f : -90.0f) + gimbalOffsets[(i / 4) % 6] * unit(random);
            q = Quaternion::Euler(pitch, anyAngle(random), anyAngle(random));
        }
        const Vector3 angles = q.EulerAngles();
        // ASSERT stops at the first bad case, so one broken conversion does not print hundreds of
        // failures.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-3f))
            << "case " << i << " q " << q << " angles " << angles;
    }
}

// --- Building rotations from directions -----------------------------------------------------

TEST(QuaternionLookRotation, ForwardMapsOntoTheGivenDirectionWithUpKeptUp) {
    // The directions have different lengths, and the last is almost vertical. None is exactly
    // vertical, because the checks for no roll and for up staying up would not be meaningful
    // there; vertical directions are covered by the degenerate test.
    const Vector3 forwards[] = {Vector3::Forward(),
                                Vector3::Right(),
                                Vector3::Back(),
                                Vector3::Left(),
                                Vector3(1.0f, 1.0f, 1.0f),
                                Vector3(0.0f, -0.5f, 1.0f),
                                Vector3(3.0f, -10.0f, 0.2f),
                                Vector3(-0.001f, 1.0f, 0.0f)};
    for (const Vector3 forward : forwards) {
        SCOPED_TRACE(::testing::Message() << "forward " << forward);
        const Quaternion q = Quaternion::LookRotation(forward);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized(), 1e-5f));
        // A horizontal right axis means no tilt to either side, but an upside-down pose would
        // satisfy that too, so the next check rules it out.
        EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);  // no roll
        EXPECT_GT((q * Vector3::Up()).y, 0.0f);              // not upside down
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()),
                             Quaternion::Euler(0.0f, 90.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back()),
                             Quaternion::Euler(0.0f, 180.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3(0.0f, -1.0f, 1.0f)),
                             Quaternion::Euler(45.0f, 0.0f, 0.0f), 1e-3f));
}

TEST(QuaternionLookRotation, CustomUpRolls) {
    const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Forward(), 1e-5f));
    // Rolling the head so that up points right is a turn of -90 degrees about the forward axis.
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Right(), 1e-5f));
    // An up that is not perpendicular is straightened.
    const Quaternion tilted =
        Quaternion::LookRotation(Vector3::Forward(), Vector3(0.0f, 1.0f, 1.0f));
    // The part of (0, 1, 1) that lies along forward is removed, which leaves (0, 1, 0).
    EXPECT_TRUE(Near(tilted * Vector3::Up(), Vector3::Up(), 1e-5f));
}

TEST(QuaternionLookRotation, DegenerateInputsStillGiveValidRotations) {
    struct Case {
        Vector3 forward, up;
    };
    // When forward is parallel to up, or up is zero, their cross product vanishes and gives no
    // right axis. The row with 1e-7 is close enough to parallel that rounding could spoil the
    // result without being exactly zero.
    const Case cases[] = {
        {Vector3::Up(), Vector3::Up()},
        {Vector3::Down(), Vector3::Up()},
        {Vector3(0.0f, 5.0f, 0.0f), Vector3::Up()},
        {Vector3(1e-7f, 1.0f, 0.0f), Vector3::Up()},
        {Vector3::Right(), Vector3::Right()},
        {Vector3(0.3f, 0.4f, 0.5f), Vector3::Zero()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "forward " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << q;
        // Only the direction is checked, because these inputs leave the roll open.
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized(), 1e-5f));
    }
    // Looking straight up or down is a pure pitch.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Up()),
                             Quaternion::Euler(-90.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Down()),
                             Quaternion::Euler(90.0f, 0.0f, 0.0f), 1e-3f));
    // A zero forward gives no direction at all, so the result is the identity.
    const Quaternion none = Quaternion::LookRotation(Vector3::Zero());
    EXPECT_EQ(none.w, 1.0f);
    EXPECT_EQ(Vector3(none.x, none.y, none.z), Vector3::Zero());
}

TEST(QuaternionFromTo, TurnsFromOntoToByTheSmallestAngle) {
    struct Case {
        Vector3 from, to;
    };
    // Lengths differ on purpose, since only directions count. For opposite vectors the cross
    // product is zero and a perpendicular axis has to be chosen some other way; the last two rows
    // come very close to that case without reaching it.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Forward(), Vector3::Forward()},
        {Vector3(5.0f, 0.0f, 0.0f), Vector3(0.0f, 0.1f, 0.0f)},
        {Vector3(1.0f, 2.0f, 3.0f), Vector3(-3.0f, 0.5f, 2.0f)},
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3(1.0f, 1.0f, 1.0f), Vector3(-1.0f, -1.0f, -1.0f)},
        {Vector3::Right(), Vector3(-1.0f, 1e-3f, 0.0f)},
        {Vector3::Right(), Vector3(-1.0f, 1e-5f, 1e-5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        // Rotation keeps length, so both sides are normalised before comparing.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
        // Many rotations take one direction onto another with an added twist about the target.
        // Requiring the rotation angle to equal the angle between the vectors excludes that twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to),
                    2e-2f);
    }
    // A zero vector has no direction to turn from, so no rotation is applied.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()).w, 1.0f);
}

// --- Interpolation --------------------------------------------------------------------------

TEST(QuaternionInterpolation, EndpointsAndClamping) {
    const Quaternion a = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion b = Quaternion::Euler(-40.0f, 100.0f, 5.0f);
    // Slerp and Lerp have the same signature, so one loop can call both through a function
    // pointer.
    for (const auto interpolate : {&Quaternion::Slerp, &Quaternion::Lerp}) {
        EXPECT_TRUE(SameRotation(interpolate(a, b, 0.0f), a, 1e-3f));
        EXPECT_TRUE(SameRotation(interpolate(a, b, 1.0f), b, 1e-3f));
        EXPECT_TRUE(SameRotation(interpolate(a, b, -1.0f), a, 1e-3f));
        EXPECT_TRUE(SameRotation(interpolate(a, b, 2.0f), b, 1e-3f));
        // A straight blend of two unit quaternions is shorter than 1 between the ends, so Lerp has
        // to normalise its result.
        EXPECT_TRUE(IsUnit(interpolate(a, b, 0.3f)));
    }
}

TEST(QuaternionInterpolation, SlerpMovesAtConstantAngularSpeed) {
    const Quaternion a = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion b = Quaternion::Euler(-40.0f, 100.0f, 5.0f);
    const float total = Quaternion::Angle(a, b);
    for (const float t : {0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(t);
        const Quaternion s = Quaternion::Slerp(a, b, t);
        // Together with the next line this shows that s lies on the arc between a and b: the two
        // parts have the right sizes and add up to the total.
        EXPECT_NEAR(Quaternion::Angle(a, s), total * t, 1e-2f);
        EXPECT_NEAR(Quaternion::Angle(s, b), total * (1.0f - t), 1e-2f);
    }
    // The chord is symmetric, so Lerp agrees with Slerp at the midpoint only.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Slerp(a, b, 0.5f), 1e-2f));
    // Past the end the motion continues about the same axis: twice 30 degrees is 60.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(),
                                                Quaternion::AngleAxis(30.0f, Vector3::Up()), 2.0f),
                     Quaternion::AngleAxis(60.0f, Vector3::Up()), 1e-2f));
    // A negative t runs backwards from the start, so -1 gives -30 degrees.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(),
                                                Quaternion::AngleAxis(30.0f, Vector3::Up()), -1.0f),
                     Quaternion::AngleAxis(-30.0f, Vector3::Up()), 1e-2f));
}

TEST(QuaternionInterpolation, TakesTheShortWayRound) {
    const Quaternion start = Quaternion::Identity();
    // 270 degrees one way is 90 the other.
    const Quaternion end = Quaternion::AngleAxis(270.0f, Vector3::Up());
    // The same rotation with the opposite sign. The dot product with start is about -0.71 for end
    // and +0.71 for this one, so both the flipped and the unflipped path are taken.
    const Quaternion negatedEnd(-end.x, -end.y, -end.z, -end.w);
    // The short way to 270 is -90, and half of that is -45.
    const Quaternion expected = Quaternion::AngleAxis(-45.0f, Vector3::Up());
    for (const Quaternion target : {end, negatedEnd}) {
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, target, 0.5f), expected, 1e-2f));
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, target, 0.5f), expected, 1e-2f));
        EXPECT_TRUE(SameRotation(Quaternion::LerpUnclamped(start, target, 0.5f), expected, 1e-2f));
    }
    // Nearly identical rotations interpolate without dividing by a vanishing sine.
    const Quaternion close = Quaternion::AngleAxis(0.01f, Vector3::Right());
    EXPECT_TRUE(IsUnit(Quaternion::Slerp(start, close, 0.5f)));
    // Half of 0.01 degrees must still register as 0.005, so returning an endpoint unchanged would
    // fail.
    EXPECT_NEAR(Quaternion::Angle(start, Quaternion::Slerp(start, close, 0.5f)), 0.005f, 1e-3f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheLimitAndNeverOvershoots) {
    const Quaternion from = Quaternion::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion to = Quaternion::Euler(50.0f, 100.0f, -20.0f);
    const float total = Quaternion::Angle(from, to);

    const Quaternion step = Quaternion::RotateTowards(from, to, 15.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 15.0f, 1e-2f);
    // The step has to lie on the way to the target: the angle gained on one side is lost on the
    // other.
    EXPECT_NEAR(Quaternion::Angle(step, to), total - 15.0f, 1e-2f);
    // A limit larger than the gap ends on the target instead of passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, total + 100.0f), to, 1e-3f));

    Quaternion current = from;
    int frames = 0;
    float remaining = total;
    // The loop ends once the angle is exactly zero, which relies on the final step returning the
    // target itself. The cap of 100 frames keeps a failure from looping forever.
    while (Quaternion::Angle(current, to) > 0.0f && frames < 100) {
        current = Quaternion::RotateTowards(current, to, 7.0f);
        const float now = Quaternion::Angle(current, to);
        // The small allowance covers rounding in the measured angle; otherwise the distance must
        // not grow.
        EXPECT_LE(now, remaining + 1e-3f);
        remaining = now;
        ++frames;
    }
    EXPECT_EQ(current.x, to.x);
    EXPECT_EQ(current.w, to.w);
    // Steps are a full 7 degrees except perhaps the last, so the count rounds up. A gap of 100
    // degrees, for example, would take 14 full steps and a shorter fifteenth.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(total / 7.0f)));

    // The short way round, and away when the limit is negative.
    const Quaternion longWay = Quaternion::AngleAxis(270.0f, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), longWay, 10.0f),
                             Quaternion::AngleAxis(-10.0f, Vector3::Up()), 1e-2f));
    const Quaternion quarter = Quaternion::AngleAxis(90.0f, Vector3::Up());
    // The target is at +90, so moving 10 degrees away from it ends at -10.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), quarter, -10.0f),
                             Quaternion::AngleAxis(-10.0f, Vector3::Up()), 1e-2f));
    // Moving away stops at the point opposite the target. Without that stop, 500 degrees would
    // carry the rotation past it and back towards the target.
    EXPECT_NEAR(Quaternion::Angle(
                    Quaternion::RotateTowards(Quaternion::Identity(), quarter, -500.0f), quarter),
                180.0f, 1e-2f);
}

}  // namespace
}  // namespace lantern
