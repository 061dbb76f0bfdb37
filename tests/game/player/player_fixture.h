#pragma once
// The player tests' fixture: a throw-away content folder with the game's project file and input
// map, a scene written from JSON around a standard player (capsule, input facade, camera look,
// footsteps, ladder detection, motor; a head and a camera below it), and a world with the
// engine's systems that loads it. Input goes in through the input system's queue, as devices
// and scripted input put it there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/app_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/runtime/register_engine.h"
#include "game/player/fp_camera_look.h"
#include "game/player/fp_controller.h"
#include "game/player/fp_input.h"
#include "game/player/register_player.h"
#include "game/saving/register_saving.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace stillhouse::test {

namespace player = Ferrowin::PlayerControls;

/// The game's own content folder in the source tree.
inline std::filesystem::path PlayerContentDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
}

/// The standard player as a scene object, standing with its feet at `feet` (x y z), with extra
/// text appended inside the FP_Controller's component object (such as `, "crouchHeight": 0.4`).
/// `inputFields` likewise goes into FP_Input's (TouchInputsJson wires the touch controls).
inline std::string PlayerJson(const std::string& feet = "0 0 0",
                              const std::string& motorFields = "",
                              const std::string& inputFields = "") {
    std::istringstream in(feet);
    float x = 0, y = 0, z = 0;
    in >> x >> y >> z;
    const std::string pos =
        "[" + std::to_string(x) + ", " + std::to_string(y + 1.0f) + ", " + std::to_string(z) + "]";
    return R"({"id": "player", "name": "Player", "tag": "Player", "layer": "Player", "pos": )" +
           pos + R"(,
      "components": [
        {"type": "Lantern.CharacterController", "height": 2, "radius": 0.5, "slopeLimit": 45, "stepOffset": 0.3},
        {"type": "Ferrowin.PlayerControls.FP_Input")" +
           inputFields + R"(},
        {"type": "Ferrowin.PlayerControls.FP_CameraLook", "PlayerHead": "head", "headBob": {"MainCamera": "camera"}},
        {"type": "Ferrowin.PlayerControls.FP_FootSteps"},
        {"type": "Ferrowin.PlayerControls.FP_LadderClimbingBehaviour", "ladderMask": ["Trigger"],
         "climbingSpeed": 3, "cameraDirectionCompensation": 3},
        {"type": "Ferrowin.PlayerControls.FP_Controller")" +
           motorFields + R"(}],
      "children": [{"id": "head", "name": "Head", "pos": [0, 0.75, 0],
                    "children": [{"id": "camera", "name": "Camera"}]}]})";
}

/// A static box: centre, size, and optionally Euler degrees and a tag.
inline std::string BoxJson(const std::string& name, const std::string& center,
                           const std::string& size, const std::string& rot = "[0, 0, 0]",
                           const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "pos": )" + center + R"(, "rot": )" + rot + extra +
           R"(, "components": [{"type": "Lantern.BoxCollider", "size": )" + size + "}]}";
}

/// A floor with its top at y = 0.
inline std::string FloorJson() { return BoxJson("Floor", "[0, -0.5, 0]", "[60, 1, 60]"); }

class PlayerFixture : public lantern::test::WorldFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    PlayerFixture() {
        lantern::RegisterEngine();
        Ferrowin::RegisterGameSaving();
        Ferrowin::RegisterGamePlayer();
        std::filesystem::copy_file(PlayerContentDir() / "project.json", content / "project.json");
        std::filesystem::copy_file(PlayerContentDir() / "input_map.json",
                                   content / "input_map.json");
    }

    /// A silent mono 16-bit WAV of `seconds` at content/<relative>.wav (1,000 frames a second).
    void WriteClip(const std::string& relative, float seconds) {
        WorldFixture::WriteClip(relative, seconds, 1000);
    }

    /// Writes scenes/Level_A.json (the build list's first scene) with these objects (a JSON
    /// array's contents) and loads it into a new world.
    bool Load(const std::string& objects) {
        WriteFile("scenes/Level_A.json", "{\"objects\": [" + objects + "]}");
        world.reset();
        app.SetTouchControls(touch);
        return StartWorld("Level_A");
    }

    /// Steps whole frames of `dt` until `seconds` have passed.
    void Run(double seconds, float dt = kDt) { WorldFixture::Run(seconds, dt); }

    void Push(const lantern::InputEvent& event) const { Input().Push(event); }
    void KeyDown(lantern::Key key) const { Push(lantern::InputEvent::KeyDown(key)); }
    void KeyUp(lantern::Key key) const { Push(lantern::InputEvent::KeyUp(key)); }

    /// The first T on the named object (the player's by default); fails the test when there is
    /// none.
    template <typename T>
    T& Get(const std::string& name = "Player") const {
        return WorldFixture::Get<T>(name);
    }

    player::FP_Controller& Motor() const { return Get<player::FP_Controller>(); }
    lantern::Transform& Body() const { return Object("Player")->GetTransform(); }
    /// The player's feet: the bottom of the capsule's skin (what stands on the ground).
    float FeetY() const {
        auto* capsule = Motor().Controller();
        return capsule->WorldCenter().y - capsule->Height() * 0.5f - capsule->SkinWidth();
    }

    /// Whether the next Load plays with the touch controls (`--touch`).
    bool touch = false;
};

}  // namespace stillhouse::test
