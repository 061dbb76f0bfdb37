#pragma once
// The pursuer's named speed sets: difficulty in this game is how fast the pursuer walks and runs.

#include <string>
#include <vector>

#include "engine/core/component.h"

/// One named set: the patrol speed and the speed of everything urgent (chase, lost sight,
/// last-place search, noise check), in units per second.
struct SpeedPatametrs {
    LANTERN_STRUCT(SpeedPatametrs, void)
    std::string _name;
    float walkSpeed = 0;
    float chasingSpeed = 0;
};

/// Holds the sets (the scene is expected to name them "Ghost", "Easy", "Medium", "Hard" and
/// "Extreme") and exposes the selected one. AILogic reads the three `current_` fields at each
/// speed assignment, so a change takes effect at its next one. Until a set is selected the
/// defaults 1.5 and 2 apply and `current_name` is empty.
class AIMovementSpeed : public lantern::Component {
    LANTERN_CLASS(AIMovementSpeed, lantern::Component)
public:
    /// The set whose walk and chase speeds the pursuer uses when it is "Ghost": never chases.
    static constexpr const char* kGhost = "Ghost";

    std::vector<SpeedPatametrs> difficulty;
    float current_walkSpeed = 1.5f;
    float current_chasingSpeed = 2.0f;
    std::string current_name;

    /// Selects the first set named `name` (ordinal). An unknown name logs the error line
    /// "No speed parameters found with name: <name>" and keeps the current values.
    void SetSpeedsByName(const std::string& name);
};
