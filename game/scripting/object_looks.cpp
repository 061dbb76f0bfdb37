/*
 * Small scene helpers that change how things look or are shown: materials, layers, a camera's
 * field of view, an object's activation and a timeline's position. The two layer components share
 * the helpers in the unnamed namespace, which set a layer at once and return the object to
 * "Default" after a delay. ChangeFieldOfView and BoardPlaceEnable find their target at the first
 * frame, and their operations then use that stored reference. ChangeMaterial searches the world
 * again at each call.
 */
#include "game/scripting/object_looks.h"

#include "engine/anim/playable_director.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace {
/// Puts `object` on the named layer; one error line when the project has no such layer.
void PutOnLayer(lantern::GameObject& object, const char* layer, const char* who) {
    const int index = object.GetWorld().NameToLayer(layer);
    // A negative index means the name is unknown; the object then stays on the layer it had.
    if (index < 0) {
        lantern::Log::Error("[{0}] The project has no layer \"{1}\"", who, layer);
        return;
    }
    object.SetLayer(index);
}

/// The layer change back to "Default" after a wait (ends with the object's deactivation).
lantern::Routine LayerAfter(lantern::GameObject& object, float delay, const char* who) {
    co_await lantern::WaitSeconds(delay);
    // The name is looked up after the wait, so a project without this layer gets its error line
    // only then.
    PutOnLayer(object, "Default", who);
}
}  // namespace

void ChangeMaterial::Bind(lantern::TypeBuilder<ChangeMaterial>& type) {
    type.Name("ChangeMaterial");
    type.Field("_CurrentMaterial", &ChangeMaterial::_CurrentMaterial);
    type.Field("_NewMaterial", &ChangeMaterial::_NewMaterial);
    type.Operation("SetNewMaterial", &ChangeMaterial::SetNewMaterial);
}

void ChangeMaterial::SetNewMaterial() {
    if (!_CurrentMaterial) return;
    for (lantern::Renderer* renderer : GetWorld().FindObjectsOfType<lantern::Renderer>()) {
        // A copy of the renderer's list, so replacing entries has no effect on the renderer until
        // the list is set again below.
        std::vector<lantern::MaterialRef> list = renderer->SharedMaterials();
        bool changed = false;
        for (auto& material : list) {
            // No stop at the first match: with A to be replaced by C, the slots A, B, A become C,
            // B, C.
            if (material == _CurrentMaterial) {
                material = _NewMaterial;
                changed = true;
            }
        }
        // Renderers that do not use the material are left alone.
        if (changed) renderer->SetSharedMaterials(std::move(list));
    }
}

void ChangeLayerOnEnable::Bind(lantern::TypeBuilder<ChangeLayerOnEnable>& type) {
    type.Name("ChangeLayerOnEnable");
    type.Field("delay", &ChangeLayerOnEnable::delay);
}

void ChangeLayerOnEnable::OnEnable() {
    PutOnLayer(GetGameObject(), "Items", "ChangeLayerOnEnable.OnEnable");
    // Started at each enabling, so the object goes through "Items" and back to "Default" again
    // whenever it is re-enabled.
    StartRoutine(LayerAfter(GetGameObject(), delay, "ChangeLayerOnEnable.OnEnable"));
}

void ChangeLayerOnStart::Bind(lantern::TypeBuilder<ChangeLayerOnStart>& type) {
    type.Name("ChangeLayerOnStart");
    type.Field("delay", &ChangeLayerOnStart::delay);
}

void ChangeLayerOnStart::OnStart() {
    PutOnLayer(GetGameObject(), "Water", "ChangeLayerOnStart.OnStart");
    // Runs once, at the first frame; unlike ChangeLayerOnEnable, enabling the component again does
    // not repeat the change.
    StartRoutine(LayerAfter(GetGameObject(), delay, "ChangeLayerOnStart.OnStart"));
}

void ChangeFieldOfView::Bind(lantern::TypeBuilder<ChangeFieldOfView>& type) {
    using lantern::Access;
    type.Name("ChangeFieldOfView");
    type.Field("camera", &ChangeFieldOfView::camera, Access::Private);
    type.Field("focusDistance", &ChangeFieldOfView::focusDistance);
    type.Operation("ChangeFocusDistance", &ChangeFieldOfView::ChangeFocusDistance);
}

// Replaces any camera set on the field with the one on this same object, or with none if it has no
// camera.
void ChangeFieldOfView::OnStart() { camera = GetComponent<lantern::Camera>(); }

void ChangeFieldOfView::ChangeFocusDistance(float degrees) {
    // Despite its name, the field holds an angle in degrees that is used as the field of view. It
    // is stored even when there is no camera to apply it to.
    focusDistance = degrees;
    if (lantern::Camera* own = camera.Get()) own->SetFieldOfView(degrees);
}

void BoardPlaceEnable::Bind(lantern::TypeBuilder<BoardPlaceEnable>& type) {
    using lantern::Access;
    type.Name("BoardPlaceEnable");
    type.Field("placeBoard", &BoardPlaceEnable::placeBoard, Access::Private);
    type.Operation("PlaceBoardEnable", &BoardPlaceEnable::PlaceBoardEnable);
}

// Searched by name once, so renaming the scene object breaks the link, and a board created later
// is not picked up.
void BoardPlaceEnable::OnStart() { placeBoard = GetWorld().Find("Place_Board"); }

void BoardPlaceEnable::PlaceBoardEnable() {
    if (lantern::GameObject* board = placeBoard.Get()) board->SetActive(true);
    // Logged whether or not a board was found, so this line does not show that one was activated.
    lantern::Log::Info("BOOOOOOOOOOOOOOOOAAAAAAARD");
}

void TimelineController::Bind(lantern::TypeBuilder<TimelineController>& type) {
    type.Name("TimelineController");
    type.Field("timeline", &TimelineController::timeline);
    type.Operation("JumpToEnd", &TimelineController::JumpToEnd);
}

// Sets only the director's time to its full duration; nothing here starts or stops playback.
void TimelineController::JumpToEnd() {
    if (lantern::PlayableDirector* director = timeline.Get())
        director->SetTime(director->Duration());
}
