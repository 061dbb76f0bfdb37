#include "game/saving/saveable_object.h"

#include "game/saving/i_save_system.h"
#include "game/services/service_locator.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/saving/saveable_component.h"

namespace Ferrowin::SavingSystem {

void SaveableObject::Bind(lantern::TypeBuilder<SaveableObject>& type) {
    type.Name("Ferrowin.SavingSystem.SaveableObject");
    type.Field("saveableParameters", &SaveableObject::saveableParameters,
               lantern::Access::Protected);
}

void SaveableObject::SubscribeForSaving(ISaveSystem& saveSystem) {
    // The handler outlives this component in the save system's list until the next Load.
    saveSystem.OnDataLoaded.Add([self = lantern::Ref<SaveableObject>(this)] {
        if (SaveableObject* object = self.Get()) object->OnLevelLoaded();
    });
    SaveableParameters& p = saveableParameters;
    p.Position.OnBeforeDataSaved.Add(
        [this] { saveableParameters.Position.Value = GetTransform().Position(); });
    p.Rotation.OnBeforeDataSaved.Add(
        [this] { saveableParameters.Rotation.Value = GetTransform().Rotation(); });
    p.IsActive.OnBeforeDataSaved.Add(
        [this] { saveableParameters.IsActive.Value = GetGameObject().ActiveSelf(); });
    p.IsEnabled.OnBeforeDataSaved.Add([this] { saveableParameters.IsEnabled.Value = IsEnabled(); });
    p.IsParented.OnBeforeDataSaved.Add(
        [this] { saveableParameters.IsParented.Value = GetTransform().Parent() != nullptr; });
    SaveableComponent::SubscribeForSaving(saveSystem);
}

void SaveableObject::OnObjectLoaded() {
    SetEnabled(saveableParameters.IsEnabled.Value);
    GetGameObject().SetActive(saveableParameters.IsActive.Value);
    GetTransform().SetRotation(saveableParameters.Rotation.Value);
    SetPosition(saveableParameters.Position.Value);
    ApplyDestroyedState(saveableParameters.WasDestroyed.Value);
}

void SaveableObject::OnLevelLoaded() {
    SetPosition(saveableParameters.Position.Value);
    GetTransform().SetRotation(saveableParameters.Rotation.Value);
    GetGameObject().SetActive(saveableParameters.IsActive.Value);
    SetEnabled(saveableParameters.IsEnabled.Value);
    // A lost parent is not restored: a parented object keeps what the reloaded scene gave it.
    if (!saveableParameters.IsParented.Value) GetTransform().SetParent(nullptr, true);
    ApplyDestroyedState(saveableParameters.WasDestroyed.Value);
}

void SaveableObject::SetPosition(const lantern::Vector3& position) {
    if (auto* mover = GetGameObject().GetComponent<lantern::CharacterController>()) {
        // Out of the physics world for the jump, so that it is placed, not swept there.
        mover->SetEnabled(false);
        GetTransform().SetPosition(position);
        mover->SetEnabled(true);
        return;
    }
    GetTransform().SetPosition(position);
}

void SaveableObject::ApplyDestroyedState(bool destroyed) {
    saveableParameters.WasDestroyed.Value = destroyed;
    if (destroyed) GetWorld().Destroy(this);
}

void SaveableObject::OnDestroy() {
    saveableParameters.WasDestroyed.Value = true;
    auto* saveSystem = Halvory::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
    if (!saveSystem) return;
    // The object's other saveable components go into the table with it: a later load finds
    // their values (and then destroys the object again) instead of reporting each of them as
    // never saved.
    for (SaveableComponent* saveable : GetGameObject().GetComponents<SaveableComponent>()) {
        if (saveable != this) saveSystem->SaveObject(*saveable);
    }
    saveSystem->SaveObject(*this);
}

}  // namespace Ferrowin::SavingSystem
