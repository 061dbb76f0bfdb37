// The same scene and the same inputs give the same poses, run after run.

#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "nav_test_world.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lantern::test {
namespace {

/// Walks its capsule along a square, with gravity, every physics step.
class SquareWalker final : public Component {
public:
    float vy = 0;
    // Counts physics steps, not frames, so the route depends only on how many steps have run.
    int step = 0;
    void OnFixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        // Each leg lasts 60 steps: steps 0 to 59 go forward, 60 to 119 right, and step 240 starts
        // the square again.
        const int leg = (step++ / 60) % 4;
        const Vector3 dirs[4] = {Vector3::Forward(), Vector3::Right(), Vector3::Back(),
                                 Vector3::Left()};
        // On the ground a small constant downward speed replaces the accumulated one; in the air
        // each step adds another 0.4 downwards.
        vy = cc->IsGrounded() ? -1.0f : vy - 20.0f * 0.02f;
        cc->Move((dirs[leg] * 4.0f + Vector3(0, vy, 0)) * 0.02f);
    }
};

std::uint64_t Mix(std::uint64_t h, float f) {
    // Hashing the bits rather than the value makes the smallest difference count, even 0.0 against
    // -0.0.
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

std::uint64_t RunOnce() {
    NavTestWorld w;
    NavMeshAgent* agent = nullptr;
    w.Load([&](NavTestWorld& t) {
        t.Room();
        for (int i = 0; i < 24; ++i) {
            GameObject& b = t.world.CreateObject("Crate" + std::to_string(i));
            // Four columns in six layers, shifted in z: crate 5 starts at (-5.4, 1.7, 4.4).
            b.GetTransform().SetPosition(
                Vector3(-6.0f + (i % 4) * 0.6f, 1.0f + (i / 4) * 0.7f, 4.0f + (i % 3) * 0.2f));
            b.GetTransform().SetEulerAngles(Vector3(i * 7.0f, i * 13.0f, 0));
            if (i % 2) {
                b.AddComponent<BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
            } else {
                b.AddComponent<SphereCollider>()->SetRadius(0.3f);
            }
            b.AddComponent<RigidBody>();
        }
        GameObject& player = t.world.CreateObject("Player");
        player.GetTransform().SetPosition(Vector3(-6, 1.2f, -6));
        player.AddComponent<CharacterController>();
        player.AddComponent<SquareWalker>();
        // Kept because the destination is set only after loading; the pointer is used while w is
        // alive.
        agent = &t.Agent("Agent", Vector3(0, 0, -5));
    });
    agent->SetDestination(Vector3(-5, 0, 6));
    std::uint64_t hash = 1469598103934665603ull;
    for (int frame = 0; frame < 300; ++frame) {
        w.world.Step(frame % 3 == 0 ? 0.03f : 0.015f);  // uneven frames: 0, 1 or 2 steps each
        w.world.ForEachObject([&](GameObject& go) {
            const Vector3 p = go.GetTransform().Position();
            const Quaternion q = go.GetTransform().Rotation();
            // Each value is mixed into the running hash, so the order in which objects are visited
            // counts too.
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash = Mix(hash, f);
        });
    }
    return hash;
}

TEST(PhysicsAndNavigation, TheSameSceneAndInputsGiveTheSamePoses) {
    const std::uint64_t first = RunOnce();
    const std::uint64_t second = RunOnce();
    // The runs are compared with each other, not with a stored hash, so no particular value is
    // required.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace lantern::test
