#pragma once
// A world with physics for the physics tests, builders for common objects, and a probe that
// records the reports it receives.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_hit.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

#include <memory>
#include <string>
#include <vector>

namespace lantern::test {

/// Records every physics report its object receives, as readable lines.
class ReportProbe final : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<ControllerHit> hits;

    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.GetGameObject().Name());
    }
    void OnTriggerStay(Collider& other) override {
        events.push_back("stay " + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("exit " + other.GetGameObject().Name());
    }
    void OnCollision(const Collision& c) override {
        events.push_back("collision " + c.gameObject->Name());
        collisions.push_back(c);
    }
    void OnControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }
    /// The events so far, then forgets them.
    std::vector<std::string> Take() {
        auto out = std::move(events);
        events.clear();
        return out;
    }
};

/// A world with a physics system and named layers.
struct PhysicsTestWorld {
    World world;
    PhysicsWorld* physics;

    PhysicsTestWorld() {
        RegisterEnginePhysics();
        std::array<std::string, 32> names;
        names[0] = "Default";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[8] = "Items";
        names[9] = "Player";
        world.SetLayerNames(names);
        physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
    }

    /// A static box of `size` centred at `position`, turned by Euler degrees.
    GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size,
                    const Vector3& euler = Vector3::Zero()) {
        GameObject& go = world.CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        go.AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    /// A floor: the top face at height `y`.
    GameObject& Floor(float y = 0, float size = 40) {
        return Box("Floor", Vector3(0, y - 0.5f, 0), Vector3(size, 1, size));
    }
    /// A dynamic sphere.
    GameObject& Ball(const std::string& name, const Vector3& position, float radius = 0.25f,
                     float mass = 1) {
        GameObject& go = world.CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<SphereCollider>()->SetRadius(radius);
        go.AddComponent<RigidBody>()->SetMass(mass);
        return go;
    }
    /// Runs `frames` frames of one physics step each.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
};

}  // namespace lantern::test
