// level_shots: the pictures of Level_A in docs/, rendered with the game's own renderer in a
// hidden window (SDL's offscreen driver: Mesa's EGL and llvmpipe, no X server needed).
//
//   level_shots [OUT_DIR] [--render-scale 100|75|50]
//     (OUT_DIR default: docs; run from the source tree. The render scale is stored as the
//     player's choice of the settings' 3D resolution, which the game applies at start.)
//
// It loads the level as the game does (tests/game/level/level_world.h), presses Play, and
// for each picture puts the player where a player would stand, does what a player would have
// done there (the doors opened, the binoculars raised, the fuse in) and writes the frame:
//   level_a_menu.png        the main menu over the house at night
//   level_a_bedroom.png     the bedroom: the bed, the nightstand, the wardrobe
//   level_a_kitchen.png     the kitchen with the Host in it
//   level_a_attic.png       the attic across the gap, the round window
//   level_a_binoculars.png  the clean binoculars on the shed's sign from the attic window
//   level_a_basement.png    the basement with the power back on
//   level_a_win.png         the win panel with the play time
// Every picture is also measured: the draw calls of its frame and the wall-clock time of a
// frame there (the median of ten; at 1280 x 720, whatever GL the machine has).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/sdl_window.h"
#include "engine/core/log.h"
#include "engine/gl/render_system.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "game/ai/ai_logic.h"
#include "game/interactions/interactable.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/ui/end_game_panels.h"
#include "game/ui/game_timer.h"
#include "level_world.h"

namespace {

using lantern::Vector3;
using stillhouse::level::LevelWorld;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// Runs an action inside the next frame's OnUpdate (where the game's own calls happen).
class FrameCall final : public lantern::Component {
public:
    std::function<void()> action;
    void OnUpdate() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class Shots {
public:
    Shots(std::filesystem::path out, const std::filesystem::path& data)
        : m_out(std::move(out)), m_level(STILLHOUSE_CONTENT_DIR, data) {}

    bool Open() {
        if (!m_level.Load(11)) return false;
        lantern::World& world = m_level.World();
        lantern::InputSystem::Of(world)->SetScreenSize({kWidth, kHeight});
        m_render = world.AddSystem(std::make_unique<lantern::RenderSystem>(world, kWidth, kHeight));
        return m_render->Ok();
    }

    LevelWorld& Level() { return m_level; }
    lantern::World& World() { return m_level.World(); }

    /// Writes the current frame after `frames` more frames; prints its draw calls and the
    /// wall-clock time of one frame.
    bool Write(const std::string& name, int frames = 3) {
        m_level.Run(frames * LevelWorld::kDt);
        // The frame time: the median of ten frames of the same view.
        std::vector<double> times;
        for (int i = 0; i < 10; ++i) {
            const auto start = std::chrono::steady_clock::now();
            m_level.Step();
            times.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        const double seconds = times[times.size() / 2];
        std::string error;
        if (!m_render->ReadFrame().WritePng(m_out / name, error)) {
            lantern::Log::Error("[level_shots] {0}", error);
            return false;
        }
        const lantern::RenderStats& s = m_render->Stats();
        std::printf(
            "%-24s %4d draw calls (+%d depth only), %6d triangles, %d lights (%d shaded over the "
            "surfaces), 3D view %dx%d, frame %.0f ms (%.1f fps)\n",
            name.c_str(), s.drawCalls, s.depthDrawCalls, s.triangles, s.lights, s.surfaceLights,
            s.sceneWidth, s.sceneHeight, seconds * 1000, 1 / seconds);
        return true;
    }

    void StandAt(const Vector3& feet, const Vector3& target) { m_level.StandAt(feet, target); }

    void InFrame(std::function<void()> action) {
        lantern::GameObject* caller = World().Find("Shots Frame Call");
        if (!caller) {
            caller = &World().CreateObject("Shots Frame Call");
            caller->AddComponent<FrameCall>();
        }
        caller->GetComponent<FrameCall>()->action = std::move(action);
        m_level.Step();
    }

    /// Opens (uses) an interactable by its object's name, if it is not open yet.
    void Open(const std::string& name) {
        auto* thing = m_level.Get<Ferrowin::Interactions::Interactable>(name);
        if (!thing || thing->IsOpened()) return;
        InFrame([&] { thing->ForceOpen(); });
        m_level.Run(1.3);
    }

    /// Picks up the item of that id lying in the level.
    void Take(const std::string& id) {
        for (auto* item : World().FindObjectsOfType<Ferrowin::InventorySystem::Item>()) {
            if (item->id != id) continue;
            auto* thing = item->GetComponent<Ferrowin::Interactions::Interactable>();
            InFrame([&] { thing->Interact(); });
            return;
        }
    }

    void Tap(lantern::Key key) {
        auto& input = *lantern::InputSystem::Of(World());
        input.Push(lantern::InputEvent::KeyDown(key));
        m_level.Step();
        input.Push(lantern::InputEvent::KeyUp(key));
        m_level.Step();
    }

    /// Selects the slot of `id` with its number key.
    void Select(const std::string& id) {
        auto* bag = World().FindObjectOfType<Ferrowin::InventorySystem::Inventory>();
        const auto& items = bag->Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] && items[i]->id == id)
                Tap(static_cast<lantern::Key>(static_cast<int>(lantern::Key::Alpha1) + i));
        }
    }

    /// Hides the tutorial panels that the moves above brought up (they would cover the view).
    void HideTutorials() {
        for (const char* name :
             {"Tutorial Pickup", "Tutorial Lock", "Tutorial Combine", "Tutorial Throw"}) {
            if (lantern::GameObject* panel = m_level.Object(name)) panel->SetActive(false);
        }
    }

private:
    std::filesystem::path m_out;
    LevelWorld m_level;
    lantern::RenderSystem* m_render = nullptr;
};

int Run(const std::filesystem::path& out, int renderChoice) {
    std::filesystem::create_directories(out);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("level-shots-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    // A player who has started the game before: past the first-start panel, in English.
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.json")
        << R"({"ints": {"FirstStart": 1, "firstStartGame": 1, "CurrentLanguage": 1, "Language": 1, )"
        << R"("RenderScale": )" << renderChoice << "}}";
    lantern::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    lantern::SdlWindow window(settings);
    if (!window.Ok()) {
        lantern::Log::Error("[level_shots] no OpenGL window: {0}", window.Error());
        return 1;
    }
    int status = 0;
    {
        Shots shots(out, data);
        if (!shots.Open()) return 1;
        LevelWorld& level = shots.Level();
        bool ok = shots.Write("level_a_menu.png", 30);

        // Play: the Host walks his rounds; he waits in the kitchen for his picture.
        ok = ok && level.Play();
        // The play-time clock, as the Play button starts it.
        if (auto* clock = level.World().FindObjectOfType<GameTimer>()) {
            clock->ResetTimer();
            clock->StartTimer();
        }
        level.Run(1.0);
        AILogic* host = level.Get<AILogic>("Host");
        if (host) host->GetGameObject().SetActive(false);
        shots.StandAt({-3.2f, 3, -1.9f}, {-7.2f, 3.5f, -4.6f});
        ok = ok && shots.Write("level_a_bedroom.png");

        // The kitchen: the fridge left open, the Host by the table.
        shots.Open("Fridge Door Leaf");
        if (host) {
            host->GetGameObject().SetActive(true);
            host->StopAILogic();
            host->GetTransform().SetPositionAndRotation({5.6f, 0, -2.2f},
                                                        lantern::Quaternion::Euler(0, 235, 0));
        }
        shots.StandAt({3.0f, 0, -5.3f}, {5.6f, 1.3f, -2.2f});
        ok = ok && shots.Write("level_a_kitchen.png", 20);
        if (host) host->GetGameObject().SetActive(false);

        // The attic: the hatch open, the gap in the floor, the round window at the far end.
        shots.Open("Attic Hatch");
        shots.StandAt({-1.0f, 6, -3.2f}, {3.0f, 6.9f, 4.0f});
        ok = ok && shots.Write("level_a_attic.png");

        // The binoculars: raised, washed under the running tap, then at the round window
        // toward the shed's sign.
        shots.Take("Binoculars");
        shots.Select("Binoculars");
        shots.Tap(lantern::Key::F);
        shots.Open("Tap");
        shots.StandAt({4.95f, 3.0f, -4.0f}, {5.6f, 3.84f, -4.0f});
        shots.HideTutorials();
        shots.StandAt({3.9f, 6, 4.05f}, {5.25f, 2.55f, 14.6f});
        ok = ok && shots.Write("level_a_binoculars.png", 30);
        shots.Tap(lantern::Key::Mouse1);

        // The basement with the fuse in: the lights on.
        if (lantern::GameObject* lights = level.Object("Basement Lights")) lights->SetActive(true);
        shots.Open("Fuse Box Leaf");
        shots.StandAt({-3.0f, -3, 1.5f}, {4.0f, -2.0f, -5.5f});
        ok = ok && shots.Write("level_a_basement.png", 30);

        // Out of the front door: the win panel.
        shots.StandAt({0, 0, -8.5f}, {0, 1.5f, -12});
        if (auto* panels = level.World().FindObjectOfType<EndGamePanels>())
            shots.InFrame([&] { panels->ShowWin(); });
        ok = ok && shots.Write("level_a_win.png", 10);
        status = ok ? 0 : 1;
    }
    std::filesystem::remove_all(data);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::path out = "docs";
    int renderChoice = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--render-scale" && i + 1 < argc) {
            const std::string percent = argv[++i];
            renderChoice = percent == "100" ? 0 : percent == "75" ? 1 : percent == "50" ? 2 : -1;
            if (renderChoice < 0) {
                std::fprintf(stderr, "level_shots: --render-scale takes 100, 75 or 50\n");
                return 2;
            }
        } else {
            out = arg;
        }
    }
    return Run(out, renderChoice);
}
