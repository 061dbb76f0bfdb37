// The aimed-throw arc: where it meets a surface, the points it draws, and an arc that meets
// nothing.

#include "game/inventory/trajectory_renderer.h"

#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "support/inventory_fixture.h"

namespace stillhouse::test {
namespace {

using Ferrowin::Utility::TrajectoryRenderer;
using lantern::Vector3;

constexpr float kStep = TrajectoryRenderer::CALCULATION_PRECISION;

class TrajectoryTest : public InventoryFixture {
protected:
    /// A wall facing the arc (the fixture's "Arc"), its near face at z = `face`.
    void LoadWall(float face) {
        const std::string z = std::to_string(face + 0.1f);
        ASSERT_TRUE(Load(Scene(R"({"name": "Wall", "pos": [0, 0, )" + z + R"(], "components": [
              {"type": "Lantern.BoxCollider", "size": [4, 6, 0.2]}]})")));
    }
    TrajectoryRenderer& Arc() const { return Get<TrajectoryRenderer>("Arc"); }
    float Gravity() const { return world->GetSystem<lantern::PhysicsWorld>()->Gravity().y; }
};

TEST_F(TrajectoryTest, TheArcStopsAtTheFirstSurfaceWhereverItsStepsFall) {
    // From (0, 2, 0) along +z at 10 m/s a step ends every 0.3 m: the face lies `gap` past the
    // end of the tenth step (the next ray starts that close to the face and must still meet it).
    for (float gap : {0.001f, 0.01f, 0.1f, 0.2f}) {
        SCOPED_TRACE(gap);
        const float face = 10 * kStep * 10 + gap;
        LoadWall(face);
        Vector3 hit;
        ASSERT_TRUE(Arc().Draw({0, 2, 0}, {0, 0, 1}, 20, 2, hit));
        const float t = face / 10;
        EXPECT_NEAR(hit.z, face, 1e-3f);
        EXPECT_NEAR(hit.y, 2 + 0.5f * Gravity() * t * t, 5e-3f);  // the chord is within 5 mm
        EXPECT_TRUE(Arc().LastHit());
        EXPECT_EQ(Arc().LastHitPoint(), hit);
        // The line runs from the origin along the arc to the first point past the face.
        const std::vector<Vector3>& points = Arc().Line()->positions;
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points.front(), Vector3(0, 2, 0));
        EXPECT_GE(points.back().z, face);
        EXPECT_LT(points[points.size() - 2].z, face);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float ti = static_cast<float>(i) * kStep;
            EXPECT_NEAR(points[i].y, 2 + 0.5f * Gravity() * ti * ti, 1e-4f) << i;
        }
    }
}

TEST_F(TrajectoryTest, AnArcThatMeetsNothingIsDrawnInFull) {
    LoadWall(5);
    Vector3 hit{1, 1, 1};
    // Away from the wall, with nothing below.
    EXPECT_FALSE(Arc().Draw({0, 2, 0}, {0, 0, -1}, 6, 1, hit));
    EXPECT_EQ(hit, Vector3::Zero());
    EXPECT_FALSE(Arc().LastHit());
    EXPECT_EQ(Arc().Line()->PositionCount(), TrajectoryRenderer::MAX_CALCULATION_COUNT);
}

}  // namespace
}  // namespace stillhouse::test
