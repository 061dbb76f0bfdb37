#pragma once
// A whole-number health counter with designer events at chosen values and a death event that
// fires when asked to check for it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

/// One row of Health: the value that fires it and its event.
struct HealthEventData {
    LANTERN_STRUCT(HealthEventData, void)
    int HealthValue() const { return ifHealthValue; }
    lantern::InspectorEvent& HealthEvent() { return healthEvent; }

private:
    int ifHealthValue = 0;
    lantern::InspectorEvent healthEvent;
};

/// Health never goes below 0 and has no upper limit. Reaching 0 does not fire `DeathEvent`:
/// the scene wires CheckHealth (into the row for 0, or after each change).
class Health : public lantern::Component {
    LANTERN_CLASS(Health, lantern::Component)
public:
    /// Adds `value` (negative for damage), raised to 0 if the result is negative; when the
    /// health changes, fires every row whose value equals the new health, in order.
    void ChangeHealthBy(int value);
    /// Fires DeathEvent when the health is 0 or less.
    void CheckHealth();

    int Value() const { return health; }

private:
    int health = 5;
    std::vector<HealthEventData> healthEvents;
    lantern::InspectorEvent DeathEvent;
};
