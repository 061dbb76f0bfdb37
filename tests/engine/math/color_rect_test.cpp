/*
 * Checks colour arithmetic and rectangle geometry against hand-computed values. The colour test
 * feeds fixed inputs through interpolation and the channel operators, while the two rectangle
 * tests walk local tables and tag each row with SCOPED_TRACE so that a failure names its input.
 * Both rectangle tests hold to one convention: a point or rectangle that only touches a maximum
 * edge does not count as inside or overlapping.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace lantern {
namespace {

TEST(Color, LerpClampsAndOperatorsWorkPerChannel) {
    const Color from(0.0f, 0.2f, 1.0f, 0.0f);
    const Color to(1.0f, 0.6f, 0.0f, 1.0f);
    EXPECT_EQ(Color::Lerp(from, to, 0.0f), from);
    EXPECT_EQ(Color::Lerp(from, to, 1.0f), to);
    EXPECT_EQ(Color::Lerp(from, to, 4.0f), to);
    EXPECT_EQ(Color::Lerp(from, to, -4.0f), from);
    const Color half = Color::Lerp(from, to, 0.5f);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.4f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    // Without the clamp, t = 2 runs past the end: 0 + (1 - 0) * 2 = 2, so a channel may exceed 1.
    EXPECT_FLOAT_EQ(Color::LerpUnclamped(from, to, 2.0f).r, 2.0f);

    // Addition does not saturate and includes alpha, so two opaque colours sum to an alpha of 2.
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1.0f, 1.0f, 0.0f, 2.0f));
    EXPECT_EQ(Color::Yellow() * Color::Red(), Color::Red());
    EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NE(Color::Grey(), Color::White() * 0.5f);  // grey stays opaque
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_EQ(Color::Black().a, 1.0f);
}

TEST(Rect, ContainsIsHalfOpen) {
    const Rect r(10.0f, 20.0f, 30.0f, 40.0f);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10.0f, 20.0f}, true},                             // minimum corner
        {{25.0f, 40.0f}, true},                             // centre
        {{39.99f, 59.99f}, true}, {{40.0f, 30.0f}, false},  // maximum x edge
        {{20.0f, 60.0f}, false},                            // maximum y edge
        {{9.99f, 30.0f}, false},  {{20.0f, 19.99f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point);
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
    EXPECT_EQ(r.Center(), Vector2(25.0f, 40.0f));
    EXPECT_EQ(r.XMax(), 40.0f);
    EXPECT_EQ(r.YMax(), 60.0f);
    // MinMaxRect takes the far corner, not a size: 40 - 10 and 60 - 20 give back width 30 and
    // height 40.
    EXPECT_EQ(Rect::MinMaxRect(10.0f, 20.0f, 40.0f, 60.0f), r);
}

TEST(Rect, OverlapsNeedsSharedArea) {
    const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
    struct Case {
        Rect other;
        bool overlaps;
    };
    const Case cases[] = {
        {{5.0f, 5.0f, 10.0f, 10.0f}, true},    // corner overlap
        {{2.0f, 2.0f, 1.0f, 1.0f}, true},      // inside
        {{-5.0f, -5.0f, 20.0f, 20.0f}, true},  // encloses
        {{10.0f, 0.0f, 5.0f, 10.0f}, false},   // touches the right edge
        {{0.0f, -5.0f, 10.0f, 5.0f}, false},   // touches the bottom edge
        {{20.0f, 20.0f, 1.0f, 1.0f}, false},  {{3.0f, 11.0f, 1.0f, 1.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.other.x << ", " << c.other.y);
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps);
        // The answer must not depend on which rectangle is asked, so the swapped call has to
        // agree.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
    }
}

}  // namespace
}  // namespace lantern
