#pragma once
// The pursuer tests' fixture: a throw-away content folder (game/language's fixture) with a
// 20 x 20 m floor, a wall to hide behind, a navigation mesh, a pursuer built from the game's
// components (not the content's Host template, so that a test sees only what it sets) and a
// player: a kinematic box tagged "Player" that tests move by hand. The scene is a JSON value the
// test changes before Start().
//
//     z
//     ^      wall at z = 5 (x -3..3, 3 m high)
//     |  spawn (0, 0, 0), the pursuer faces +z; waypoints north (0, 0, 8) and east (8, 0, 0)
//     +--> x  the player starts far away at (-8, 0.9, -8), out of sight and out of earshot

#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_field_of_view.h"
#include "game/ai/ai_logic.h"
#include "game/ai/ai_movement_speed.h"
#include "game/ai/register_ai.h"
#include "support/content_fixture.h"

namespace stillhouse::test {

class AIFixture : public ContentFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    AIFixture() {
        Ferrowin::RegisterGameAi();
        AILogic::_targetNoise.Reset();
        WriteFile("project.json", R"({"scenes": ["Test"],
            "layers": {"0": "Default", "5": "UI", "9": "Player", "10": "Enemy", "12": "Trigger"},
            "tags": ["Untagged", "Player", "AI", "Carpet"]})");
        scene = nlohmann::json::parse(R"([
          {"name": "Nav", "components": [{"type": "Lantern.NavMeshSettings", "settings": {"agentRadius": 0.3}}]},
          {"name": "Floor", "pos": [0, -0.1, 0], "components": [{"type": "Lantern.BoxCollider", "size": [20, 0.2, 20]}]},
          {"name": "Wall", "pos": [0, 1.5, 5], "components": [{"type": "Lantern.BoxCollider", "size": [6, 3, 0.3]}]},
          {"id": "spawn", "name": "Spawn", "pos": [0, 0, 0]},
          {"id": "wpNorth", "name": "WP North", "pos": [0, 0, 8]},
          {"id": "wpEast", "name": "WP East", "pos": [8, 0, 0]},
          {"id": "noise", "name": "Noise Point", "pos": [-9, 0, 6]},
          {"id": "player", "name": "Player", "tag": "Player", "layer": "Player", "pos": [-8, 0.9, -8],
           "components": [{"type": "Lantern.BoxCollider", "size": [0.6, 1.8, 0.6]},
                          {"type": "Lantern.RigidBody", "isKinematic": true}]},
          {"id": "host", "name": "Host", "tag": "AI", "layer": "Enemy", "pos": [0, 0, 0], "components": [
            {"type": "Lantern.CapsuleCollider", "center": [0, 1, 0], "radius": 0.3, "height": 2},
            {"type": "Lantern.RigidBody", "isKinematic": true},
            {"type": "Lantern.NavMeshAgent", "speed": 2, "acceleration": 40, "angularSpeed": 720,
             "stoppingDistance": 0.3, "radius": 0.3},
            {"type": "AIFieldOfView", "visionMask": ["Default", "Player"], "obstacleMask": ["Default", "Player"],
             "head": "head", "tagTarget": "Player", "viewAngle": 90, "viewDistance": 10, "viewDistanceObstacle": 2},
            {"type": "AIMovementSpeed", "difficulty": [
              {"_name": "Ghost", "walkSpeed": 1, "chasingSpeed": 1.5},
              {"_name": "Medium", "walkSpeed": 1.6, "chasingSpeed": 3},
              {"_name": "Medium", "walkSpeed": 9, "chasingSpeed": 9}]},
            {"type": "AILogic", "scriptMovementSpeed": "host", "scriptFieldOfView": "host",
             "wayPoints": ["wpNorth", "wpEast"], "spawnPoints": ["spawn"], "playerTarget": "player"}],
           "children": [{"id": "head", "name": "Head", "pos": [0, 1.7, 0]}]},
          {"name": "Menu", "components": [{"type": "DropDownDifficult", "scriptAIMovementSpeed": "host"}]}
        ])");
    }

    /// The pursuer's entry in `scene`.
    nlohmann::json& HostJson() { return scene[8]; }
    /// The pursuer's component entry of a type.
    nlohmann::json& HostComponent(const std::string& type) {
        for (auto& c : HostJson()["components"]) {
            if (c["type"] == type) return c;
        }
        ADD_FAILURE() << "no " << type;
        return HostJson();
    }

    /// Loads the scene and runs one frame (every component has started).
    void Start() {
        ASSERT_TRUE(Load(scene.dump()));
        world->Step(kDt);
    }

    AILogic& Logic() const { return Get<AILogic>("Host"); }
    AIFieldOfView& Sight() const { return Get<AIFieldOfView>("Host"); }
    lantern::NavMeshAgent& Agent() const { return Get<lantern::NavMeshAgent>("Host"); }
    lantern::Transform& HostTransform() const { return Object("Host")->GetTransform(); }
    lantern::Transform& PlayerTransform() const { return Object("Player")->GetTransform(); }

    /// Stops the sight so that a test sets `detect` and `obstacles` by hand.
    void PerceiveByHand(bool detect, bool obstacles = true) {
        Sight().SetEnabled(false);
        Sight().detect = detect;
        Sight().obstacles = obstacles;
    }

    /// Steps until `done` holds or `seconds` pass; whether it held.
    template <typename F>
    bool RunUntil(F done, double seconds) {
        const auto frames = static_cast<long>(seconds / kDt);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            world->Step(kDt);
        }
        return done();
    }

    nlohmann::json scene;
};

}  // namespace stillhouse::test
