#pragma once
// The general-purpose saveable component: a scene object's pose and life state.

#include "game/saving/saveable_component.h"
#include "game/saving/saveable_parameters.h"

#include <string>

namespace Ferrowin::SavingSystem {

/// Persists its object's world position and rotation, own active flag, this component's
/// enabled flag, whether the object has a parent, and whether this component was destroyed.
/// The scene data must hold the starting pose and flags: the loaded-state handlers apply the
/// values whether or not anything was loaded. A destroyed SaveableObject records itself one
/// last time (in memory) with WasDestroyed set; after a load of that record the component
/// removes itself again (its object stays).
class SaveableObject : public SaveableComponent {
    LANTERN_CLASS(SaveableObject, SaveableComponent)
public:
    /// The object's identity (the group's Guid).
    const std::string& ObjectGuid() const { return saveableParameters.Guid; }

    /// Applies the values: enabled, active, rotation, position, destroyed state.
    void OnObjectLoaded() override;
    /// Subscribes the level-loaded handler and the before-save refreshes of the values.
    void SubscribeForSaving(ISaveSystem& saveSystem) override;
    void OnDestroy() override;

    /// The group, for code that reads or seeds the object's state (tests, tools).
    SaveableParameters& Parameters() { return saveableParameters; }

protected:
    SaveableParameters saveableParameters;

private:
    void OnLevelLoaded();
    /// Sets the world position; a capsule mover on the object is disabled for the move.
    void SetPosition(const lantern::Vector3& position);
    /// Records the state; if destroyed, destroys this component (at the end of the frame).
    void ApplyDestroyedState(bool destroyed);
};

}  // namespace Ferrowin::SavingSystem
