// One frame of interaction picking and hover highlight with 200 interactables in view (goal:
// median under 20 µs).
//   PickAndHighlight200: a 20 × 10 wall of boxes 4 m ahead, each with an Interactable and a
//     HoverHighlight; every frame the view turns onto the next box, so the raycaster casts its
//     ray, takes the glow off the last box and puts it on the new one. Measured: the raycaster's
//     OnUpdate (the physics copy of the moved view included).

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/register_engine.h"
#include "game/interactions/hover_highlight.h"
#include "game/interactions/interactable.h"
#include "game/interactions/interaction_raycaster.h"
#include "game/interactions/register_interactions.h"
#include "game/player/fp_input.h"
#include "game/player/register_player.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lantern;
namespace fi = Ferrowin::Interactions;

/// Sets a registered field of a component (designer data the scene loader would set).
template <typename F, typename T>
void SetField(T& component, const char* name, F value) {
    const FieldInfo* field = TypeOf<T>().FindField(name);
    *static_cast<F*>(field->address(dynamic_cast<void*>(&component))) = std::move(value);
}

void PickAndHighlight200(benchmark::State& state) {
    RegisterEngine();
    Ferrowin::RegisterGameInteractions();
    Ferrowin::RegisterGamePlayer();
    World world;
    world.AddSystem(std::make_unique<PhysicsWorld>(world));
    auto* input = world.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    if (!input->LoadInputMap(std::string(STILLHOUSE_CONTENT_DIR) + "/input_map.json", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene* scene = nullptr;
    world.SetBuildList({"Bench"});
    world.SetSceneSource([&](World&, Scene& s) {
        scene = &s;
        return true;
    });
    world.LoadSceneNow("Bench");

    const MaterialRef wood = Material::Create();
    const MaterialRef glow = Material::Create(MaterialShader::Glow);
    std::vector<Vector3> targets;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            GameObject& box = world.CreateObject("Box", scene);
            const Vector3 at(-3.0f + 0.3f * static_cast<float>(column) + 0.15f,
                             0.15f + 0.3f * static_cast<float>(row), 4);
            box.GetTransform().SetPosition(at);
            box.GetTransform().SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
            box.AddComponent<BoxCollider>();
            box.AddComponent<MeshRenderer>()->SetSharedMaterials({wood});
            box.AddComponent<fi::Interactable>();
            SetField(*box.AddComponent<fi::Effects::HoverHighlight>(), "_hoverMaterial", glow);
            targets.push_back(at);
        }
    }
    GameObject& eye = world.CreateObject("Eye", scene);
    eye.GetTransform().SetPosition(Vector3(0, 1.5f, 0));
    GameObject& player = world.CreateObject("Player", scene);
    auto* facade = player.AddComponent<Ferrowin::PlayerControls::FP_Input>();
    facade->UseMobileInput = false;
    auto* raycaster = player.AddComponent<fi::InteractionRaycaster>();
    SetField(*raycaster, "raycastOrigin", Ref<Transform>(&eye.GetTransform()));
    SetField(*raycaster, "input", Ref<Ferrowin::PlayerControls::FP_Input>(facade));
    SetField(*raycaster, "raycastDistance", 10.0f);
    SetField(*raycaster, "raycastMask", LayerMask::Everything());
    world.Step(1.f / 60.f);

    std::vector<Quaternion> views;
    for (const Vector3& t : targets)
        views.push_back(Quaternion::LookRotation(t - eye.GetTransform().Position()));
    std::size_t next = 0;
    int glowing = 0;
    for (auto _ : state) {
        eye.GetTransform().SetRotation(views[next]);
        next = (next + 1) % views.size();
        raycaster->OnUpdate();
        glowing += raycaster->ShownHighlight() ? 1 : 0;
    }
    state.counters["interactables"] = static_cast<double>(targets.size());
    state.counters["glowing"] =
        static_cast<double>(glowing) / static_cast<double>(state.iterations());
}
BENCHMARK(PickAndHighlight200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
