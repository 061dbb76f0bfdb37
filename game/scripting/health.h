#pragma once
// A whole-number health counter with designer events at chosen values and a death event that
// fires when asked to check for it; the value can be kept in the save file.

#include <vector>

namespace lantern {
class GameObject;
}

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"
#include "engine/core/ref.h"
#include "game/saving/saveable_component.h"
#include "game/saving/saveable_values.h"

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
///
/// The value reaches the save file when the scene switches `savedHealth` on ({"Guid": ...,
/// "IsSave": true}; off by default): it is written at every save and, when a save is loaded,
/// becomes the health without firing any row (what the rows changed in the scene, such as the
/// icons of lives lost, is the scene's own saving).
class Health : public Ferrowin::SavingSystem::SaveableComponent {
    LANTERN_CLASS(Health, Ferrowin::SavingSystem::SaveableComponent)
public:
    Health();
    void OnCreate() override;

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
    Ferrowin::SavingSystem::SaveableInt savedHealth;
};

/// The lives left on screen: icon i shows while the health is more than i (so after a load,
/// too). The icons are scene objects, in order.
class HealthIcons : public lantern::Component {
    LANTERN_CLASS(HealthIcons, lantern::Component)
public:
    lantern::Ref<Health> health;
    std::vector<lantern::Ref<lantern::GameObject>> icons;

    void OnUpdate() override;
};
