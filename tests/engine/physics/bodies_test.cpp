// Rigid bodies and collision reports: gravity, velocities, the kinematic switch, sleep, pose
// sync both ways, and what a collision report carries.

#include "physics_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lantern::test {
namespace {

// Drives rigid bodies through fixed 0.02 s steps and compares the result with hand-computed
// motion. Each test builds its own world, sets up bodies, steps it, then reads the pose from the
// transform, the motion from the body, or the reports gathered by a probe component. Tolerances
// leave room for stepwise integration, which differs slightly from the exact formulas.
TEST(PhysicsBodies, DynamicBodiesFallWriteTheirPoseBackAndRestOnTheFloor) {
    PhysicsTestWorld w;
    w.Floor();
    GameObject& ball = w.Ball("Ball", Vector3(0, 2, 0), 0.25f);
    w.Steps(10);  // 0.2 s of free fall: 0.196 m
    // Summing ten steps gives about 0.216 m if speed is updated before position, against the exact
    // 0.196 m; the 0.03 tolerance covers that gap.
    EXPECT_NEAR(ball.GetTransform().Position().y, 2.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    EXPECT_LT(ball.GetComponent<RigidBody>()->Velocity().y, -1.5f);
    w.Steps(150);
    // The centre comes to rest one radius, 0.25, above the floor's top at 0.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST(PhysicsBodies, GravityVelocitiesAndTheKinematicSwitch) {
    PhysicsTestWorld w;
    GameObject& ball = w.Ball("Ball", Vector3::Zero());
    auto* body = ball.GetComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(1, 0, 0));
    body->SetAngularVelocity(Vector3(0, 2, 0));
    w.Steps(50);  // 1 s
    EXPECT_NEAR(ball.GetTransform().Position().x, 1.0f, 0.01f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(body->Velocity(), Vector3(1, 0, 0), 1e-3f));
    // Spin is divided by 1 + 0.05 * 0.02 = 1.001 in every step, so after 50 steps 2 rad/s has
    // become about 1.902. An undamped 2.0 would fail the 0.01 tolerance.
    EXPECT_NEAR(body->AngularVelocity().y, 2.0f * std::pow(1.0f / (1.0f + 0.05f * 0.02f), 50.0f),
                0.01f);

    // Kinematic: physics no longer moves it; its object does.
    body->SetKinematic(true);
    const Vector3 held = ball.GetTransform().Position();
    // At its earlier 1 m/s the ball would drift 0.2 m in these ten steps if it were still
    // simulated.
    w.Steps(10);
    EXPECT_TRUE(Vector3::Approximately(ball.GetTransform().Position(), held, 1e-5f));
    ball.GetTransform().SetPosition(held + Vector3(0, 0, 0.2f));
    w.Steps(1);
    EXPECT_NEAR(body->Velocity().z, 10.0f, 0.01f);  // 0.2 m in one 0.02 s step
    // Back to dynamic, with gravity: it falls again.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    // Clears any speed left from the kinematic move, so the fall starts from rest and covers about
    // 0.2 m in ten steps.
    body->SetVelocity(Vector3::Zero());
    w.Steps(10);
    EXPECT_LT(ball.GetTransform().Position().y, -0.1f);
    w.physics->SetGravity(Vector3::Zero());
    // Without gravity the ball would keep the speed it gained while falling, so it is stopped
    // before its height is recorded.
    body->SetVelocity(Vector3::Zero());
    const float y = ball.GetTransform().Position().y;
    w.Steps(10);
    EXPECT_NEAR(ball.GetTransform().Position().y, y, 1e-4f);
}

TEST(PhysicsBodies, VelocitiesSetWhileOutsideTheWorldAreKeptAndSleepersWake) {
    PhysicsTestWorld w;
    w.Floor();
    GameObject& crate = w.world.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vector3(0, 0.5f, 0));
    crate.AddComponent<BoxCollider>();
    auto* body = crate.AddComponent<RigidBody>();
    w.Steps(200);
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    crate.SetActive(false);
    // Set between deactivation and activation: the velocity has to survive until the body is back
    // in the world. At 5 m/s for 0.1 s, less about 0.05 m for gravity, the crate rises from 0.5 to
    // roughly 0.94, above the 0.8 checked below.
    body->SetVelocity(Vector3(0, 5, 0));
    crate.SetActive(true);
    w.Steps(5);
    EXPECT_GT(crate.GetTransform().Position().y, 0.8f);
}

TEST(PhysicsBodies, SettingThePoseTeleportsADynamicBody) {
    PhysicsTestWorld w;
    GameObject& ball = w.Ball("Ball", Vector3::Zero());
    auto* body = ball.GetComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(0, 0, 1));
    w.Steps(1);
    // This also puts z back to 0, undoing the 0.02 m of the first step; the next step adds 0.02 m
    // again, hence the expected z.
    ball.GetTransform().SetPosition(Vector3(20, 0, 0));
    w.Steps(1);
    EXPECT_TRUE(
        Vector3::Approximately(ball.GetTransform().Position(), Vector3(20, 0, 0.02f), 1e-4f));
    // The jump must not count as motion: 20 m in one step would read as 1000 m/s along x.
    EXPECT_TRUE(Vector3::Approximately(body->Velocity(), Vector3(0, 0, 1), 1e-4f));
    // Moving a collider by hand moves it for the body's neighbours too.
    auto hit =
        w.physics->Raycast(Vector3(20, 5, 0.02f), Vector3::Down(), 10, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->GetGameObject(), &ball);
}

TEST(PhysicsBodies, ThrownBodyReportsTheOtherBodyRelativeVelocityAndImpulse) {
    PhysicsTestWorld w;
    GameObject& target = w.world.CreateObject("Target");
    target.GetTransform().SetPosition(Vector3(0, 0, 5));
    target.AddComponent<BoxCollider>();
    auto* targetBody = target.AddComponent<RigidBody>();
    targetBody->SetMass(10);
    targetBody->SetUseGravity(false);
    auto* targetProbe = target.AddComponent<ReportProbe>();
    GameObject& ball = w.Ball("Ball", Vector3(0, 0, 0), 0.25f, 2.0f);
    auto* ballBody = ball.GetComponent<RigidBody>();
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity(Vector3(0, 0, 8));
    auto* ballProbe = ball.AddComponent<ReportProbe>();
    // The ball's surface has 4.25 m to go to the target's near face at z = 4.5, about 0.53 s at 8
    // m/s, so 60 steps include the hit and some flight after it.
    w.Steps(60);

    ASSERT_EQ(targetProbe->collisions.size(), 1u);  // once per contact, not every step
    const Collision& onTarget = targetProbe->collisions[0];
    EXPECT_EQ(onTarget.collider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(onTarget.rigidBody, ballBody);
    EXPECT_EQ(onTarget.gameObject, &ball);
    EXPECT_EQ(onTarget.thisCollider, target.GetComponent<BoxCollider>());
    // Relative velocity is the other body's minus the receiver's own, taken before the hit: 8 - 0
    // here, and 0 - 8 in the ball's report.
    EXPECT_TRUE(Vector3::Approximately(onTarget.relativeVelocity, Vector3(0, 0, 8), 0.01f));
    ASSERT_FALSE(onTarget.contacts.empty());
    // The normal points from the other body towards the one receiving the report, so the two
    // reports carry opposite normals.
    EXPECT_TRUE(Vector3::Approximately(onTarget.contacts[0].normal, Vector3::Forward(), 0.01f));
    EXPECT_NEAR(onTarget.contacts[0].point.z, 4.5f, 0.05f);
    // The target took an impulse along the flight; the ball slowed by the same amount.
    EXPECT_GT(onTarget.impulse.z, 1.0f);
    EXPECT_NEAR(onTarget.impulse.x, 0.0f, 1e-3f);

    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    const Collision& onBall = ballProbe->collisions[0];
    EXPECT_EQ(onBall.rigidBody, targetBody);
    EXPECT_TRUE(Vector3::Approximately(onBall.relativeVelocity, Vector3(0, 0, -8), 0.01f));
    EXPECT_TRUE(Vector3::Approximately(onBall.impulse, -onTarget.impulse, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(onBall.contacts[0].normal, Vector3::Back(), 0.01f));
    // Momentum: what the target gained is what the ball lost.
    EXPECT_NEAR(targetBody->Velocity().z * 10.0f + ballBody->Velocity().z * 2.0f, 16.0f, 0.05f);
}

TEST(PhysicsBodies, StaticAndKinematicHitsReportNoBodyAndNothingWhenBothAreStill) {
    PhysicsTestWorld w;
    GameObject& wall = w.Box("Wall", Vector3(0, 0, 3), Vector3(4, 4, 0.2f));
    auto* wallProbe = wall.AddComponent<ReportProbe>();
    // The door spans z 2.8 to 2.9, and the wall's near face is at 2.9, so they touch from the
    // start. It is only 1 m wide around x = 0, which leaves the ball's path at x = 2 clear.
    GameObject& door = w.Box("Door", Vector3(0, 0, 2.85f), Vector3(1, 2, 0.1f));
    door.AddComponent<RigidBody>()->SetKinematic(true);  // touches the wall: no report
    GameObject& ball = w.Ball("Ball", Vector3(2, 0, 0));
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    ball.GetComponent<RigidBody>()->SetVelocity(Vector3(0, 0, 10));
    auto* ballProbe = ball.AddComponent<ReportProbe>();
    w.Steps(30);
    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    EXPECT_EQ(ballProbe->collisions[0].gameObject, &wall);
    // The wall has a collider but no rigid body, so this field is null while the game object is
    // still filled in.
    EXPECT_EQ(ballProbe->collisions[0].rigidBody, nullptr);
    // The whole list is compared, so an extra report from the touching door would fail here.
    EXPECT_EQ(wallProbe->events, (std::vector<std::string>{"collision Ball"}));
}

}  // namespace
}  // namespace lantern::test
