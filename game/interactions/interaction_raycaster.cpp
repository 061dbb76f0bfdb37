#include "game/interactions/interaction_raycaster.h"

#include "game/interactions/hover_highlight.h"
#include "game/interactions/i_interactable.h"
#include "game/player/fp_input.h"
#include "game/player/fp_lookpad.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_system.h"

namespace Ferrowin::Interactions {

namespace {

/// Whether this frame's "UseTake" press belongs to something other than the house: the game is
/// paused (a menu or an ad over it, time stopped), or it is a left click that the UI took (the
/// free cursor on a button: the click on Play, Resume or an ad's Close must not also open the
/// wardrobe behind it). A locked cursor is off the UI, so clicks in play still use.
bool PressBelongsElsewhere(lantern::World& world, const lantern::InputSystem& input) {
    if (world.GetTime().TimeScale() == 0) return true;
    const lantern::UiSystem* ui = lantern::UiSystem::Of(world);
    return input.GetKeyDown(lantern::Key::Mouse0) && ui && ui->IsPointerOverUi();
}

/// The component of `object` that is an IInteractable, or null.
lantern::Component* InteractableOn(const lantern::GameObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<IInteractable*>(c.get())) return c.get();
    }
    return nullptr;
}

}  // namespace

void InteractionRaycaster::Bind(lantern::TypeBuilder<InteractionRaycaster>& type) {
    type.Name("Ferrowin.Interactions.InteractionRaycaster");
    type.Field("raycastOrigin", &InteractionRaycaster::raycastOrigin);
    type.Field("input", &InteractionRaycaster::input);
    type.Field("raycastDistance", &InteractionRaycaster::raycastDistance);
    type.Field("raycastMask", &InteractionRaycaster::raycastMask);
    type.Field("touchInputHeldPropagation", &InteractionRaycaster::touchInputHeldPropagation);
}

void InteractionRaycaster::OnCreate() {
    PlayerControls::FP_Input* facade = input.Get();
    if (!facade || !facade->UseMobileInput) return;
    auto* lookpad = GetWorld().FindObjectOfType<PlayerControls::FP_Lookpad>(true);
    if (!lookpad) return;
    lookpad->OnPointerUpEvent.Add([self = lantern::Ref<InteractionRaycaster>(this)](
                                      lantern::PointerEventData& pointer, float heldTime) {
        if (InteractionRaycaster* raycaster = self.Get()) raycaster->OnPointerUp(pointer, heldTime);
    });
}

IInteractable* InteractionRaycaster::HoveredInteractable() const {
    return dynamic_cast<IInteractable*>(_currentlyHoveredInteractable.Get());
}

void InteractionRaycaster::OnUpdate() {
    PlayerControls::FP_Input* facade = input.Get();
    lantern::Transform* origin = raycastOrigin.Get();
    if (!facade || facade->UseMobileInput || !origin) return;
    auto* physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    raycastBuffer.reset();
    if (physics)
        raycastBuffer =
            physics->Raycast(origin->Position(), origin->Forward(), raycastDistance, raycastMask);

    lantern::GameObject* hitObject = raycastBuffer ? &raycastBuffer->GetGameObject() : nullptr;
    Effects::HoverHighlight* highlight =
        hitObject ? hitObject->GetComponent<Effects::HoverHighlight>() : nullptr;
    if (highlight) {
        // Whatever was hovered before, the glow moves with the ray: a highlight stays only on
        // the object the ray hits.
        Effects::HoverHighlight* shown = _currentlyHoveredHighlight.Get();
        if (shown && shown != highlight) HideHighlight();
        if (!_currentlyHoveredHighlight) {
            _currentlyHoveredHighlight = highlight;
            highlight->SetHoverMaterial(highlight->_targetRenderer.Get(),
                                        highlight->_hoverMaterial);
        }
    } else {
        HideHighlight();
    }

    _currentlyHoveredInteractable = hitObject ? InteractableOn(*hitObject) : nullptr;

    const lantern::InputSystem* inputSystem = lantern::InputSystem::Of(GetWorld());
    if (inputSystem && inputSystem->GetButtonDown("UseTake") && !facade->InventoryButton() &&
        !PressBelongsElsewhere(GetWorld(), *inputSystem)) {
        if (IInteractable* hovered = HoveredInteractable()) hovered->Interact();
    }
}

void InteractionRaycaster::OnDisable() { HideHighlight(); }

void InteractionRaycaster::HideHighlight() {
    if (Effects::HoverHighlight* shown = _currentlyHoveredHighlight.Get()) {
        shown->RemoveHoverMaterial(shown->_targetRenderer.Get(), shown->_hoverMaterial);
    }
    _currentlyHoveredHighlight = nullptr;
}

void InteractionRaycaster::OnPointerUp(lantern::PointerEventData& pointer, float heldTime) {
    if (heldTime > touchInputHeldPropagation) return;
    const lantern::Camera* camera = lantern::Camera::Main(GetWorld());
    auto* physics = GetWorld().GetSystem<lantern::PhysicsWorld>();
    if (!camera || !physics) return;
    const lantern::Ray ray =
        camera->ScreenPointToRay(lantern::Vector3(pointer.position.x, pointer.position.y, 0));
    raycastBuffer = physics->Raycast(ray.origin, ray.direction, raycastDistance, raycastMask);
    if (!raycastBuffer) return;
    if (auto* hovered =
            dynamic_cast<IInteractable*>(InteractableOn(raycastBuffer->GetGameObject()))) {
        hovered->Interact();
    }
}

}  // namespace Ferrowin::Interactions
