#pragma once
// The pursuer across a Continue: where he stood at the save and which waypoint groups had
// joined his patrol. AILogic starts him at a spawn point with the scene's route every time;
// this puts back what the saved game had.

#include <cstdint>

#include "engine/core/ref.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

class AILogic;

/// On the pursuer, beside `logic`. Saved: his world position and rotation, and `groups`, one
/// bit per entry of the logic's AddWayPoints (bit i for entry i, the first 32) whose waypoints
/// are all on his route at the save. When a save is loaded, the groups set there join the
/// route again (those not on it yet) and he is put where he stood; the scene wires
/// ResumeSavedPose after the StartAILogic that starts the loaded game, which would otherwise
/// take him to a spawn point. Nothing changes without a loaded save.
class SavedHost : public Ferrowin::SavingSystem::SaveableComponent {
    LANTERN_CLASS(SavedHost, Ferrowin::SavingSystem::SaveableComponent)
public:
    lantern::Ref<AILogic> logic;
    Ferrowin::SavingSystem::SaveableVector3 position;
    Ferrowin::SavingSystem::SaveableQuaternion rotation;
    Ferrowin::SavingSystem::SaveableInt groups;

    /// Once per loaded save: puts him back where the save had him (a second call, or one
    /// without a loaded save, changes nothing).
    void ResumeSavedPose();

    void SubscribeForSaving(Ferrowin::SavingSystem::ISaveSystem& saveSystem) override;
    /// A loaded save: the saved groups join the route, and he stands where he stood.
    void OnObjectLoaded() override;

private:
    std::int32_t JoinedGroups() const;
    void JoinLoadedGroups();
    void PlaceAtSavedPose();

    bool m_poseLoaded = false;
};
