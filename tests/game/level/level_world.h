#pragma once
// Level_A in a world of its own, as the game program runs it headless: every game type
// registered, the real content/ tree, a persistent data folder of the caller's, and Play
// pressed the way the main menu's button does it. The level tests and the level benchmarks
// (bench/level_a.cpp) share it.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"
#include "engine/ui/button.h"
#include "game/player/fp_camera_look.h"
#include "game/register_game.h"
#include "game/ui/manager_menu.h"

namespace stillhouse::level {

/// Puts the player `body`'s feet at `feet`, looking at `target`; its camera look is switched off
/// so that the view stays as set. The caller runs the frames that settle him.
inline void PoseThePlayer(lantern::GameObject& body, const lantern::Vector3& feet,
                          const lantern::Vector3& target) {
    if (auto* look = body.GetComponent<Ferrowin::PlayerControls::FP_CameraLook>())
        look->SetEnabled(false);
    auto* capsule = body.GetComponent<lantern::CharacterController>();
    capsule->SetEnabled(false);
    body.GetTransform().SetPosition(feet + lantern::Vector3{0, 1.08f, 0});
    capsule->SetEnabled(true);
    lantern::Transform& head = *body.GetTransform().Find("Head");
    const lantern::Vector3 to = target - head.Position();
    body.GetTransform().SetRotation(lantern::Quaternion::LookRotation({to.x, 0, to.z}));
    head.SetRotation(lantern::Quaternion::LookRotation(to));
}

class LevelWorld {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    /// A world on `contentDir` keeping its preferences and save file in `dataDir`.
    LevelWorld(std::filesystem::path contentDir, std::filesystem::path dataDir)
        : m_content(std::move(contentDir)) {
        Ferrowin::RegisterGameModules();
        m_app.SetPersistentDataPath(std::move(dataDir));
    }

    /// Loads Level_A (parse, physics, the navigation bake) into a new world seeded `seed`;
    /// the main menu shows after the next frame.
    bool Load(unsigned seed = 7) {
        m_world = std::make_unique<lantern::World>();
        m_world->GetRandom().SetSeed(seed);
        if (!lantern::InstallEngineSystems(*m_world, m_app, {m_content, true})) return false;
        return m_world->LoadSceneNow("Level_A");
    }

    /// Presses Play: what the main menu's button calls (the game begins, the clock starts). At
    /// the very first start (a fresh data folder) the privacy panel is accepted first, as its
    /// button does, and the main menu shown a moment: left open, it lies over the whole game
    /// and takes every click on the screen.
    bool Play() {
        Step();
        if (lantern::GameObject* privacy = Object("Privacy");
            privacy && privacy->ActiveInHierarchy()) {
            auto* accept = Get<lantern::Button>("Menu_Accept");
            if (!accept) return false;
            accept->Press();
            Run(0.2);
        }
        ManagerMenu* menu = Menu();
        if (!menu) return false;
        menu->StartGame();
        menu->DisableCursor();
        Step();
        return true;
    }

    void Step(float dt = kDt) { m_world->Step(dt); }
    void Run(double seconds, float dt = kDt) {
        const auto frames = static_cast<long>(seconds / dt + 0.5);
        for (long i = 0; i < frames; ++i) m_world->Step(dt);
    }

    lantern::World& World() const { return *m_world; }
    lantern::Application& App() { return m_app; }
    ManagerMenu* Menu() const {
        const auto menus = m_world->FindObjectsOfType<ManagerMenu>();
        return menus.empty() ? nullptr : menus.front();
    }
    /// The first object of that name (active or not), or null.
    lantern::GameObject* Object(const std::string& name) const {
        lantern::GameObject* found = nullptr;
        m_world->ForEachObject([&](lantern::GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        return found;
    }
    template <class T>
    T* Get(const std::string& name) const {
        lantern::GameObject* go = Object(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    /// The player's body (tag "Player").
    lantern::Transform& Player() const { return m_world->FindWithTag("Player")->GetTransform(); }

    /// Puts the player's feet at `feet`, looking at `target`, and runs 0.2 s (the camera look
    /// is switched off so that the view stays as set).
    void StandAt(const lantern::Vector3& feet, const lantern::Vector3& target) {
        PoseThePlayer(*m_world->FindWithTag("Player"), feet, target);
        Run(0.2);
    }

private:
    std::filesystem::path m_content;
    lantern::Application m_app;
    std::unique_ptr<lantern::World> m_world;
};

}  // namespace stillhouse::level
