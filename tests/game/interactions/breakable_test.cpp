// BreakableInteraction: a hit by a heavy enough body swaps the intact object for flying pieces.

#include <gmock/gmock.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/interactions/breakable_interaction.h"
#include "interaction_fixture.h"

namespace stillhouse::test {
namespace {

using Ferrowin::Interactions::BreakableInteraction;
using ::testing::ElementsAre;

// Breaks a pane of glass in three ways and reads the result back from the scene: a brick flying
// under the engine's physics, a collision built by hand and passed to OnCollision, and a direct
// TryBreak. LoadGlass has to come first, since HitBy and Broken look their objects up in the
// loaded scene. A break shows as a disabled collider and renderer on the glass and an activated
// pieces root, while the glass object itself stays active. The parameterised cases reuse the same
// scene with other masses and contact normals.
class BreakableTest : public InteractionFixture {
protected:
    /// "Glass" (threshold `threshold`, hide timer `hide`) with two pieces under an inactive
    /// root (one of them without a body), and a "Brick" of `mass` kg resting far away.
    bool LoadGlass(float threshold, float hide, float mass) {
        // The numbers are spliced into the JSON through std::to_string, which writes six decimals:
        // 1.9f arrives as 1.900000 and a hide timer of 0 as 0.000000.
        return Load(R"([
            {"name": "Glass", "pos": [0, 1, 0], "components": [
              {"type": "Lantern.BoxCollider"}, {"type": "Lantern.MeshRenderer", "mesh": "Box"},
              {"type": "Ferrowin.Interactions.BreakableInteraction", "m_PiecesRoots": ["pieces"],
               "m_BreakThreshold": )" +
                    std::to_string(threshold) + R"(, "m_HidePiecesTimer": )" +
                    std::to_string(hide) + R"(}]},
            {"id": "pieces", "name": "Pieces", "active": false, "pos": [0, 1, 0], "children": [
              {"name": "Shard", "components": [{"type": "Lantern.BoxCollider", "size": [0.2, 0.2, 0.2]},
                                              {"type": "Lantern.RigidBody", "isKinematic": true}]},
              {"name": "Frame", "components": [{"type": "Lantern.MeshRenderer", "mesh": "Box"}]}]},
            {"name": "Brick", "pos": [0, 1, -3], "components": [
              {"type": "Lantern.BoxCollider", "size": [0.2, 0.1, 0.1]},
              {"type": "Lantern.RigidBody", "useGravity": false, "mass": )" +
                    std::to_string(mass) + "}]}]");
    }
    // Builds a collision with a single contact, so a test picks velocity, normal and impulse
    // exactly instead of taking what the physics step yields. The velocity goes only into the
    // collision record; the body itself is not set in motion.
    lantern::Collision HitBy(const char* body, lantern::Vector3 velocity, lantern::Vector3 normal,
                             lantern::Vector3 impulse) {
        lantern::Collision c;
        // Points into the loaded scene, so the collision must be used before another Load.
        c.rigidBody = &Get<lantern::RigidBody>(body);
        c.gameObject = Object(body);
        c.relativeVelocity = velocity;
        c.impulse = impulse;
        lantern::ContactPoint contact;
        contact.normal = normal;
        c.contacts.push_back(contact);
        return c;
    }
    // Reads the collider because the glass object stays active after a break, so its active flag
    // would tell nothing.
    bool Broken() { return !Get<lantern::BoxCollider>("Glass").IsEnabled(); }
};

// Mass 2 against threshold 2: the limit itself already counts as heavy enough.
TEST_F(BreakableTest, AThrownBrickAtTheThresholdBreaksTheGlassAndThePiecesFly) {
    ASSERT_TRUE(LoadGlass(2, 0, 2));
    // Capturing starts after the load, so the first info line belongs to the run and not to the
    // loading of the scene.
    lantern::test::LogCapture log;
    // From z = -3 at 8 units per second the brick would reach the centre of the glass in 0.375 s,
    // well inside the one second run. With its gravity off it keeps the height of the glass on the
    // way.
    Get<lantern::RigidBody>("Brick").SetVelocity({0, 0, 8});
    Run(1, 0.02f);
    EXPECT_TRUE(Broken());
    EXPECT_FALSE(Get<lantern::MeshRenderer>("Glass").IsEnabled());
    EXPECT_TRUE(Object("Glass")->ActiveSelf());
    EXPECT_TRUE(Object("Pieces")->ActiveInHierarchy());
    auto& shard = Get<lantern::RigidBody>("Shard");
    // The shard is loaded as kinematic; the break has to release it before it can fly.
    EXPECT_FALSE(shard.IsKinematic());
    EXPECT_GT(Object("Shard")->GetTransform().Position().z, 1.0f);        // flew on along the throw
    EXPECT_FLOAT_EQ(Object("Frame")->GetTransform().Position().z, 0.0f);  // no body: not moved
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(log.Infos().empty());
    // Only the start is compared: the impulse that follows comes from the physics step and is not
    // fixed by this test.
    EXPECT_THAT(log.Infos().front(),
                ::testing::StartsWith("[mass:'2.00']\n[relativeVelocity:'(0.00, 0.00, 8.00)']\n"));
}

struct HitCase {
    float mass;
    lantern::Vector3 velocity;
    lantern::Vector3 normal;
    bool breaks;
    // The velocity the brick must have after the call, sign included; when the glass breaks, the
    // shard must match its z as well.
    lantern::Vector3 direction;
};

class BreakableHitTest : public BreakableTest, public ::testing::WithParamInterface<HitCase> {};

// The brick is at rest before the call, so any velocity found on it afterwards was given by the
// interaction. That is expected below the threshold too, where the glass stays whole.
TEST_P(BreakableHitTest, TheHitterAlwaysGetsTheDirectionAndOnlyAHeavyOneBreaks) {
    const HitCase& c = GetParam();
    ASSERT_TRUE(LoadGlass(2, 0, c.mass));
    InFrame(
        [&] {
            Get<BreakableInteraction>("Glass").OnCollision(
                HitBy("Brick", c.velocity, c.normal, {}));
        },
        0.02f);
    EXPECT_EQ(Broken(), c.breaks);
    const lantern::Vector3 v = Get<lantern::RigidBody>("Brick").Velocity();
    EXPECT_NEAR(v.x, c.direction.x, 1e-4);
    EXPECT_NEAR(v.y, c.direction.y, 1e-4);
    EXPECT_NEAR(v.z, c.direction.z, 1e-4);
    // Without a break the shard is still kinematic under an inactive root, so there is no flight
    // to compare. Only z is checked; the scene does not switch gravity off for the shard as it
    // does for the brick.
    if (c.breaks) {
        const lantern::Vector3 s = Get<lantern::RigidBody>("Shard").Velocity();
        EXPECT_NEAR(s.z, c.direction.z, 1e-4);
    }
}

// The second case lies just under the threshold of 2. Velocity times normal gives 5 in the first
// two cases and the velocity is kept; in the third it gives -5 and the expected z flips from 5 to
// -5.
INSTANTIATE_TEST_SUITE_P(Hits, BreakableHitTest,
                         ::testing::Values(HitCase{2, {0, 0, 5}, {0, 0, 1}, true, {0, 0, 5}},
                                           HitCase{1.9f, {0, 0, 5}, {0, 0, 1}, false, {0, 0, 5}},
                                           // against the contact normal: the reversed velocity
                                           HitCase{3, {0, 0, 5}, {0, 0, -1}, true, {0, 0, -5}}));

// A mass of 1.5 is below the threshold of 2, so the hit is logged even when nothing breaks.
// ElementsAre with one string also means that the three lines arrive as a single log entry.
TEST_F(BreakableTest, TheLoggedLinesCarryTwoDecimals) {
    ASSERT_TRUE(LoadGlass(2, 0, 1.5f));
    lantern::test::LogCapture log;
    InFrame(
        [&] {
            Get<BreakableInteraction>("Glass").OnCollision(
                HitBy("Brick", {1, -2, 0.5f}, {1, 0, 0}, {0, 3, 0}));
        },
        0.02f);
    EXPECT_THAT(log.Infos(), ElementsAre("[mass:'1.50']\n[relativeVelocity:'(1.00, -2.00, 0.50)']\n"
                                         "[impulse:'(0.00, 3.00, 0.00)']\n"));
}

TEST_F(BreakableTest, PiecesAreHiddenAfterTheTimerAndStayWithoutOne) {
    ASSERT_TRUE(LoadGlass(0, 5, 1));
    // With threshold 0 a value of 1 is enough to break the glass. This frame already uses up 0.1 s
    // of the 5 s timer.
    InFrame([&] { Get<BreakableInteraction>("Glass").TryBreak(1, {0, 0, 1}); }, 0.1f);
    // 0.1 + 4.8 = 4.9 s, just short of the timer; the next 0.3 s bring it to 5.2 s and past it.
    Run(4.8, 0.1f);
    EXPECT_TRUE(Object("Shard")->ActiveSelf());
    Run(0.3, 0.1f);
    EXPECT_FALSE(Object("Shard")->ActiveSelf());
    EXPECT_FALSE(Object("Frame")->ActiveSelf());
    // The children are switched off one by one, with or without a body, and their root stays
    // active.
    EXPECT_TRUE(Object("Pieces")->ActiveSelf());

    // A fresh scene with a whole glass. A timer of 0 means that the pieces are not hidden at all,
    // not that they vanish at once.
    ASSERT_TRUE(LoadGlass(0, 0, 1));
    InFrame([&] { Get<BreakableInteraction>("Glass").TryBreak(1, {0, 0, 1}); }, 0.1f);
    Run(10, 0.5f);
    EXPECT_TRUE(Object("Shard")->ActiveSelf());
}

}  // namespace
}  // namespace stillhouse::test
