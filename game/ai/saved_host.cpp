/*
 * Carries the pursuer's pose and joined waypoint groups through a save. Callbacks fill the
 * saveable values just before they are written, and loading applies the groups first and then the
 * pose. `m_poseLoaded` remembers a loaded pose so that `ResumeSavedPose` can apply it one more
 * time after the logic has started. The group mask is rebuilt from the live route whenever it is
 * needed, so no separate record of joined groups has to be kept in step.
 */
#include "game/ai/saved_host.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_logic.h"

void SavedHost::Bind(lantern::TypeBuilder<SavedHost>& type) {
    type.Name("SavedHost");
    type.Field("logic", &SavedHost::logic);
    type.Field("position", &SavedHost::position);
    type.Field("rotation", &SavedHost::rotation);
    type.Field("groups", &SavedHost::groups);
    type.Operation("ResumeSavedPose", &SavedHost::ResumeSavedPose);
}

void SavedHost::SubscribeForSaving(Ferrowin::SavingSystem::ISaveSystem& saveSystem) {
    // Without a logic reference the value keeps what it held before; the groups callback below
    // writes 0 in that case.
    position.OnBeforeDataSaved.Add([this] {
        if (const AILogic* host = logic.Get()) position.Value = host->GetTransform().Position();
    });
    rotation.OnBeforeDataSaved.Add([this] {
        if (const AILogic* host = logic.Get()) rotation.Value = host->GetTransform().Rotation();
    });
    groups.OnBeforeDataSaved.Add([this] { groups.Value = JoinedGroups(); });
    SaveableComponent::SubscribeForSaving(saveSystem);
}

void SavedHost::OnObjectLoaded() {
    if (groups.IsLoaded) JoinLoadedGroups();
    // The pose needs both parts; a save with only one of them leaves the pursuer where he is. The
    // groups do not depend on this.
    if (position.IsLoaded && rotation.IsLoaded) {
        m_poseLoaded = true;
        PlaceAtSavedPose();
    }
}

// Bit i follows the order of `AddWayPoints`, so reordering that list changes what an existing save
// means. With groups 0 and 2 on the route the result is 1 + 4 = 5.
std::int32_t SavedHost::JoinedGroups() const {
    const AILogic* host = logic.Get();
    if (!host) return 0;
    std::uint32_t mask = 0;
    const auto& route = host->wayPoints;
    for (std::size_t i = 0; i < host->AddWayPoints.size() && i < 32; ++i) {
        const auto& points = host->AddWayPoints[i].wayPointsArray;
        // The empty check is needed because `all_of` is true for an empty range, which would
        // report a group without points as joined.
        const bool joined =
            !points.empty() && std::all_of(points.begin(), points.end(), [&](const auto& point) {
                return std::find(route.begin(), route.end(), point) != route.end();
            });
        // Unsigned arithmetic lets entry 31 use the top bit; the cast on return may then give a
        // negative number, which `JoinLoadedGroups` casts back.
        if (joined) mask |= std::uint32_t{1} << i;
    }
    return static_cast<std::int32_t>(mask);
}

void SavedHost::JoinLoadedGroups() {
    AILogic* host = logic.Get();
    if (!host) {
        lantern::Log::Error("[SavedHost] '{0}' has no AILogic to give its saved route",
                            GetGameObject().Name());
        return;
    }
    const auto mask = static_cast<std::uint32_t>(groups.Value);
    const std::int32_t joined = JoinedGroups();
    for (std::size_t i = 0; i < host->AddWayPoints.size() && i < 32; ++i) {
        const std::uint32_t bit = std::uint32_t{1} << i;
        // Adds only what is missing: with a saved mask of 5 and group 0 already on the route, just
        // group 2 joins. Groups on the route but absent from the save are not removed.
        if ((mask & bit) && !(static_cast<std::uint32_t>(joined) & bit))
            host->AddWayPoint(host->AddWayPoints[i].name);
    }
}

void SavedHost::ResumeSavedPose() {
    if (!m_poseLoaded) return;
    // Cleared first, so the pose is used up even when there is no logic to place.
    m_poseLoaded = false;
    PlaceAtSavedPose();
}

void SavedHost::PlaceAtSavedPose() {
    AILogic* host = logic.Get();
    if (!host) return;
    // The agent is off for the move, as at a spawn, so that it takes up the new place.
    lantern::NavMeshAgent* agent = host->navMeshAgent.Get();
    // An agent that was already off stays off after the move.
    const bool wasOn = agent && agent->IsEnabled();
    if (wasOn) agent->SetEnabled(false);
    host->GetTransform().SetPositionAndRotation(position.Value, rotation.Value);
    if (wasOn) agent->SetEnabled(true);
    lantern::Log::Info("[SavedHost] '{0}' back at ({1:.2f}, {2:.2f}, {3:.2f})",
                       host->GetGameObject().Name(), position.Value.x, position.Value.y,
                       position.Value.z);
}
