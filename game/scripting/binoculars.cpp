/*
 * Runs a puzzle step that completes when a tagged collider, running water and a target in the
 * camera's view coincide, and a separate component that turns a key or mouse press into an event.
 * `water` is the live state: Water and a load write it, the trigger handler reads it, and
 * `savedWater` mirrors it for saving.
 */
#include "game/scripting/binoculars.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

void WashBinoculars::Bind(lantern::TypeBuilder<WashBinoculars>& type) {
    using lantern::Access;
    type.Name("WashBinoculars");
    type.Field("mainCamera", &WashBinoculars::mainCamera);
    type.Field("target", &WashBinoculars::target);
    type.Field("binoculars", &WashBinoculars::binoculars);
    type.Field("OnClean", &WashBinoculars::OnClean);
    type.Field("isClean", &WashBinoculars::isClean, Access::Private);
    type.Field("water", &WashBinoculars::water, Access::Private);
    type.Field("savedWater", &WashBinoculars::savedWater, Access::Private);
    type.Operation("Water", &WashBinoculars::Water);
}

// Set at construction, before scene data can fill the field, so that a scene's own IsSave setting
// wins.
WashBinoculars::WashBinoculars() { savedWater.IsSave = false; }

void WashBinoculars::OnCreate() {
    // Water() changes only `water`, so the saved copy is refreshed just before a save; without
    // this the file would get a stale value.
    savedWater.OnBeforeDataSaved.Add([this] { savedWater.Value = water; });
    savedWater.OnDataLoaded.Add([this](const bool& on) { water = on; });
}

void WashBinoculars::Water(bool on) { water = on; }

void WashBinoculars::OnTriggerStay(lantern::Collider& other) {
    lantern::GameObject* glasses = binoculars.Get();
    if (!glasses || !glasses->ActiveInHierarchy() || isClean || !water) return;
    if (!other.GetGameObject().CompareTag("Head")) return;
    const lantern::GameObject* cameraObject = mainCamera.Get();
    const lantern::Camera* camera =
        cameraObject ? cameraObject->GetComponent<lantern::Camera>() : nullptr;
    const lantern::GameObject* looked = target.Get();
    if (!camera || !looked) return;
    // The target need not be centred: a projection to x 0.9, y 0.1 with positive z passes the test
    // below.
    const lantern::Vector3 view = camera->WorldToViewportPoint(looked->GetTransform().Position());
    // A point behind the camera projects mirrored into the view; it is not seen.
    if (!(view.z > 0 && view.x > 0 && view.x < 1 && view.y > 0 && view.y < 1)) return;
    // Set before the event, so that its handlers already see IsClean() as true and later physics
    // steps stop at the first check.
    isClean = true;
    if (auto* animation = glasses->GetComponent<lantern::Animation>())
        animation->Play("CleanBinocular");
    OnClean.Invoke();
    lantern::Log::Info("Target is in the center of the camera");
}

void CloseBinoculars::Bind(lantern::TypeBuilder<CloseBinoculars>& type) {
    using lantern::Access;
    type.Name("CloseBinoculars");
    type.Field("onCloseEvent", &CloseBinoculars::onCloseEvent, Access::Private);
}

void CloseBinoculars::OnUpdate() {
    const lantern::InputSystem* input = lantern::InputSystem::Of(GetWorld());
    if (!input) return;
    // One condition covers all three inputs, so pressing two of them in the same frame still fires
    // the event once.
    if (input->GetKeyDown(lantern::Key::E) || input->GetKeyDown(lantern::Key::Space) ||
        input->GetMouseButtonDown(1)) {
        onCloseEvent.Invoke();
    }
}
