#pragma once
// A world with physics and navigation whose scene is built by a function, loaded the way
// scene files are (so the mesh is baked on load).

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"

#include <functional>
#include <memory>
#include <string>

namespace lantern::test {

struct NavTestWorld {
    World world;
    PhysicsWorld* physics;
    NavMeshSystem* nav;

    NavTestWorld() {
        RegisterEnginePhysics();
        RegisterEngineNav();
        physics = world.AddSystem(std::make_unique<PhysicsWorld>(world));
        nav = world.AddSystem(std::make_unique<NavMeshSystem>(world));
    }

    /// Loads a scene named "Test" filled by `build`.
    void Load(std::function<void(NavTestWorld&)> build) {
        world.SetBuildList({"Test"});
        world.SetSceneSource([this, build](World&, Scene&) {
            build(*this);
            return true;
        });
        world.LoadSceneNow("Test");
    }

    GameObject& Box(const std::string& name, const Vector3& center, const Vector3& size) {
        GameObject& go = world.CreateObject(name);
        go.GetTransform().SetPosition(center);
        go.AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    /// A 20 × 20 m floor with its top at 0, and a wall across it at z = 0 from x = -10 to 10,
    /// with a 2 m gap between x = 3 and x = 5.
    void Room() {
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        wallLeft = &Box("WallLeft", Vector3(-3.5f, 1, 0), Vector3(13, 2, 0.4f));
        Box("WallRight", Vector3(7.5f, 1, 0), Vector3(5, 2, 0.4f));
    }
    GameObject* wallLeft = nullptr;

    /// An agent standing at `feet`, with a capsule collider of its own (never baked).
    NavMeshAgent& Agent(const std::string& name, const Vector3& feet) {
        GameObject& go = world.CreateObject(name);
        go.GetTransform().SetPosition(feet);
        go.AddComponent<CapsuleCollider>()->SetCenter(Vector3(0, 1, 0));
        return *go.AddComponent<NavMeshAgent>();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
};

}  // namespace lantern::test
