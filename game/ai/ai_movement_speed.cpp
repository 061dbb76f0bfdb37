/*
 * Selecting a set copies its row into the current_ fields, so a later edit to the table has no
 * effect on them until that set is selected again.
 */
#include "game/ai/ai_movement_speed.h"

#include "engine/core/log.h"

void SpeedPatametrs::Bind(lantern::TypeBuilder<SpeedPatametrs>& type) {
    type.Name("SpeedPatametrs");
    type.Field("_name", &SpeedPatametrs::_name);
    type.Field("walkSpeed", &SpeedPatametrs::walkSpeed);
    type.Field("chasingSpeed", &SpeedPatametrs::chasingSpeed);
}

void AIMovementSpeed::Bind(lantern::TypeBuilder<AIMovementSpeed>& type) {
    type.Name("AIMovementSpeed");
    type.Field("difficulty", &AIMovementSpeed::difficulty);
    type.Field("current_walkSpeed", &AIMovementSpeed::current_walkSpeed);
    type.Field("current_chasingSpeed", &AIMovementSpeed::current_chasingSpeed);
    type.Field("current_name", &AIMovementSpeed::current_name);
    type.Operation("SetSpeedsByName", &AIMovementSpeed::SetSpeedsByName);
}

void AIMovementSpeed::SetSpeedsByName(const std::string& name) {
    for (const SpeedPatametrs& row : difficulty) {
        // The comparison is exact and case-sensitive, so "easy" does not select "Easy"; with
        // duplicate names the earlier row wins.
        if (row._name != name) continue;
        current_name = row._name;
        current_walkSpeed = row.walkSpeed;
        current_chasingSpeed = row.chasingSpeed;
        return;
    }
    // Reached only when no row matched, an empty table included; no field has been written by
    // then.
    lantern::Log::Error("No speed parameters found with name: {0}", name);
}
