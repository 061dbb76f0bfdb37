// The capsule mover: slopes, steps, walls, touched sides, landing, contacts, and teleporting
// a disabled mover.

#include "physics_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lantern::test {
namespace {

/// A player capsule (2 m tall, radius 0.5, standing on its feet at `feet`) on a floor.
struct Walker : PhysicsTestWorld {
    GameObject* player;
    CharacterController* controller;
    ReportProbe* probe;
    explicit Walker(const Vector3& feet = Vector3::Zero()) {
        Floor();
        player = &world.CreateObject("Player");
        player->GetTransform().SetPosition(feet + Vector3(0, 1.0f, 0));
        controller = player->AddComponent<CharacterController>();
        probe = player->AddComponent<ReportProbe>();
    }
    Vector3 Feet() const { return player->GetTransform().Position() - Vector3(0, 1.0f, 0); }
    /// Walks `steps` physics steps along `direction` at `speed`, with a little downward push as
    /// a motor would give; returns the last flags.
    CollisionFlags Walk(const Vector3& direction, int steps, float speed = 3.0f) {
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < steps; ++i) {
            world.Step(0.02f);
            flags =
                controller->Move((direction.Normalized() * speed + Vector3(0, -2.0f, 0)) * 0.02f);
        }
        return flags;
    }
};

TEST(CharacterController, WalksUpRampsUnderItsSlopeLimitAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{25, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        SCOPED_TRACE(c.degrees);
        Walker w;
        // A ramp rising towards +Z from z = 2: a long board turned about X.
        const float rad = c.degrees * Mathf::kDeg2Rad;
        const float length = 8;
        const Vector3 center(0, std::sin(rad) * length * 0.5f - 0.05f,
                             2 + std::cos(rad) * length * 0.5f);
        w.Box("Ramp", center, Vector3(4, 0.1f, length), Vector3(-c.degrees, 0, 0));
        w.Walk(Vector3::Forward(), 100);  // 6 m: still on the ramp (its top is 6.1 m on at 40°)
        const Vector3 feet = w.Feet();
        if (c.climbs) {
            EXPECT_GT(feet.y, 1.0f);
            EXPECT_GT(feet.z, 3.0f);
        } else {
            EXPECT_LT(feet.y, 0.35f);  // at most the step offset, then back down
            EXPECT_LT(feet.z, 2.2f);
        }
        EXPECT_TRUE(w.controller->IsGrounded());
    }
}

TEST(CharacterController, PushingIntoAWallStaysGroundedAtOneHeight) {
    // The downward push of a step (0.04 m) is shorter than the skin (0.08 m): the step lift's
    // way back down must still reach the ground, every step, or the capsule hovers in its skin
    // every other step and the view judders.
    Walker w;
    w.Box("Wall", Vector3(0, 2, 3), Vector3(6, 4, 1));
    w.Walk(Vector3::Forward(), 60);
    const float height = w.Feet().y;
    for (int i = 0; i < 20; ++i) {
        w.Walk(Vector3::Forward(), 1);
        EXPECT_TRUE(w.controller->IsGrounded()) << "step " << i;
        EXPECT_NEAR(w.Feet().y, height, 1e-4f) << "step " << i;
    }
    EXPECT_LT(w.Feet().z, 2.0f);
}

TEST(CharacterController, WalksUnderABeamLowerThanItsStepLiftWouldReach) {
    // A crouched capsule (1.1 m) under a beam whose underside is 1.3 m up: the step lift would
    // raise its top into the beam's side, but the level way is free.
    Walker w;
    w.controller->SetHeight(1.1f);
    w.controller->SetCenter({0, -0.45f, 0});
    w.controller->SetStepOffset(0.35f);
    w.Box("Beam", Vector3(0, 1.65f, 4), Vector3(4, 0.7f, 3));
    w.Walk(Vector3::Forward(), 100);
    EXPECT_GT(w.Feet().z, 5.0f) << "under and past the beam";
    EXPECT_TRUE(w.controller->IsGrounded());
}

TEST(CharacterController, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.15f, true}, Case{0.28f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.height);
        Walker w;
        w.Box("Step", Vector3(0, c.height * 0.5f, 4), Vector3(4, c.height, 4));
        w.Walk(Vector3::Forward(), 100);
        if (c.climbs) {
            EXPECT_NEAR(w.Feet().y, c.height, 0.1f);
            EXPECT_GT(w.Feet().z, 2.5f);
        } else {
            EXPECT_NEAR(w.Feet().y, 0.0f, 0.1f);
            EXPECT_LT(w.Feet().z, 1.6f);
        }
    }
}

TEST(CharacterController, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Walker w;
    w.Box("Wall", Vector3(0, 1, 2), Vector3(20, 2, 0.2f));
    const CollisionFlags flags = w.Walk(Vector3(1, 0, 1), 50);  // 45 degrees into the wall
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    const Vector3 feet = w.Feet();
    EXPECT_LT(feet.z, 1.5f);  // held off by its radius and skin
    EXPECT_GT(feet.z, 1.3f);
    EXPECT_GT(feet.x, 1.5f);  // kept the part of the motion along the wall
}

TEST(CharacterController, ReportsTheSidesItTouchesAndLands) {
    Walker w;
    w.Box("Ceiling", Vector3(0, 3.0f, 0), Vector3(4, 0.2f, 4));
    // Standing and pushing down: below only.
    EXPECT_EQ(w.controller->Move(Vector3(0, -0.05f, 0)), CollisionFlags::Below);
    EXPECT_TRUE(w.controller->IsGrounded());
    // Jumping into the ceiling: above only.
    EXPECT_EQ(w.controller->Move(Vector3(0, 1.5f, 0)), CollisionFlags::Above);
    EXPECT_FALSE(w.controller->IsGrounded());
    EXPECT_NEAR(w.player->GetTransform().Position().y + 1.0f, 2.9f,
                0.1f);  // its top under the ceiling
    // In the air, falling a little: nothing.
    EXPECT_EQ(w.controller->Move(Vector3(0, -0.2f, 0)), CollisionFlags::None);
    // Falling under gravity until it lands.
    float vy = 0;
    CollisionFlags flags = CollisionFlags::None;
    int steps = 0;
    while (!HasFlag(flags, CollisionFlags::Below) && steps < 200) {
        vy -= 20.0f * 0.02f;
        w.world.Step(0.02f);
        flags = w.controller->Move(Vector3(0, vy * 0.02f, 0));
        ++steps;
    }
    EXPECT_TRUE(w.controller->IsGrounded());
    EXPECT_NEAR(w.Feet().y, 0.0f, 0.1f);
    EXPECT_LT(w.controller->Velocity().y, 0.0f);
}

TEST(CharacterController, ReportsEveryContactOfAMoveBeforeItReturns) {
    Walker w;
    GameObject& wall = w.Box("Wall", Vector3(0, 1, 1.6f), Vector3(4, 2, 0.2f));
    wall.SetTag("Tiles");
    w.controller->Move(Vector3(0, -0.1f, 1.2f));
    ASSERT_GE(w.probe->hits.size(), 2u);
    bool floor = false;
    bool sawWall = false;
    for (const ControllerHit& hit : w.probe->hits) {
        EXPECT_EQ(hit.controller, w.controller);
        if (hit.gameObject->Name() == "Floor") {
            floor = true;
            EXPECT_NEAR(hit.normal.y, 1.0f, 0.01f);
            EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
        }
        if (hit.gameObject == &wall) {
            sawWall = true;
            EXPECT_EQ(hit.gameObject->Tag(), "Tiles");
            EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
            EXPECT_NEAR(hit.point.z, 1.5f, 0.02f);
        }
    }
    EXPECT_TRUE(floor);
    EXPECT_TRUE(sawWall);
}

TEST(CharacterController, ADisabledMoverNeitherBlocksNorMovesAndCanBeTeleported) {
    Walker w;
    auto blocked =
        w.physics->Raycast(Vector3(0, 1, -5), Vector3::Forward(), 10, LayerMask::Everything());
    ASSERT_TRUE(blocked);
    EXPECT_EQ(&blocked->GetGameObject(), w.player);
    w.controller->SetEnabled(false);
    EXPECT_FALSE(
        w.physics->Raycast(Vector3(0, 1, -5), Vector3::Forward(), 10, LayerMask::Everything()));
    EXPECT_EQ(w.controller->Move(Vector3(0, 0, 1)), CollisionFlags::None);
    EXPECT_TRUE(Vector3::Approximately(w.Feet(), Vector3::Zero(), 1e-5f));
    // Teleported into a wall's place while disabled, then enabled: it is pushed out when it
    // next moves, and it blocks rays at its new place.
    w.Box("Wall", Vector3(10, 1, 0.9f), Vector3(4, 2, 0.2f));
    w.player->GetTransform().SetPosition(Vector3(10, 1, 0.5f));
    w.controller->SetEnabled(true);
    w.controller->Move(Vector3(0, -0.05f, 0));
    EXPECT_LT(w.player->GetTransform().Position().z, 0.31f);
    auto hit =
        w.physics->Raycast(Vector3(10, 1, -5), Vector3::Forward(), 10, LayerMask::Everything());
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->GetGameObject(), w.player);
}

TEST(CharacterController, DynamicBodiesCollideWithIt) {
    Walker w;
    GameObject& ball = w.Ball("Ball", Vector3(0, 1, -3));
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    ball.GetComponent<RigidBody>()->SetVelocity(Vector3(0, 0, 5));
    auto* ballProbe = ball.AddComponent<ReportProbe>();
    w.Steps(50);
    EXPECT_LT(ball.GetTransform().Position().z, -0.7f);
    EXPECT_EQ(ballProbe->events, (std::vector<std::string>{"collision Player"}));
}

}  // namespace
}  // namespace lantern::test
