/*
 * Keeps a health count, tells designer rows when it arrives at their value, and mirrors it on
 * screen. ChangeHealthBy clamps and then notifies, while CheckHealth tests for death separately.
 * Saving goes through two callbacks that copy between health and savedHealth. HealthIcons polls
 * the value each frame, so it needs no notification.
 */
#include "game/scripting/health.h"

#include <climits>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

void HealthEventData::Bind(lantern::TypeBuilder<HealthEventData>& type) {
    using lantern::Access;
    type.Name("HealthEventData");
    type.Field("ifHealthValue", &HealthEventData::ifHealthValue, Access::Private);
    type.Field("healthEvent", &HealthEventData::healthEvent, Access::Private);
}

void Health::Bind(lantern::TypeBuilder<Health>& type) {
    using lantern::Access;
    type.Name("Health");
    type.Field("health", &Health::health, Access::Private);
    type.Field("healthEvents", &Health::healthEvents, Access::Private);
    type.Field("DeathEvent", &Health::DeathEvent, Access::Private);
    type.Field("savedHealth", &Health::savedHealth, Access::Private);
    type.Operation("ChangeHealthBy", &Health::ChangeHealthBy);
    type.Operation("CheckHealth", &Health::CheckHealth);
}

// Set in the constructor, so saving stays off unless something later switches it on.
Health::Health() { savedHealth.IsSave = false; }

void Health::OnCreate() {
    // The saved copy is refreshed just before a save; between saves it may lag behind health.
    savedHealth.OnBeforeDataSaved.Add([this] { savedHealth.Value = health; });
    // A negative loaded value becomes 0, which keeps the lower limit that ChangeHealthBy enforces.
    savedHealth.OnDataLoaded.Add([this](const int& loaded) { health = loaded < 0 ? 0 : loaded; });
}

void Health::ChangeHealthBy(int value) {
    const int old = health;
    // In 64 bits: a designer change near the int limits must not wrap round.
    const long long sum = static_cast<long long>(health) + value;
    health = sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    // Compared after clamping, so more damage at 0 fires nothing: the row for 0 runs on arrival
    // there, not at each later hit.
    if (health == old) return;
    // By index: a row's event may change the health again; every row is still looked at with
    // the value this change set.
    const int reached = health;
    for (std::size_t i = 0; i < healthEvents.size(); ++i) {
        if (healthEvents[i].HealthValue() == reached) healthEvents[i].HealthEvent().Invoke();
    }
}

void Health::CheckHealth() {
    // Nothing records an earlier death, so every call at 0 fires the event again.
    if (health <= 0) DeathEvent.Invoke();
}

void HealthIcons::Bind(lantern::TypeBuilder<HealthIcons>& type) {
    type.Name("HealthIcons");
    type.Field("health", &HealthIcons::health);
    type.Field("icons", &HealthIcons::icons);
}

void HealthIcons::OnUpdate() {
    const Health* h = health.Get();
    if (!h) return;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        lantern::GameObject* icon = icons[i].Get();
        // Health 3 shows icons 0, 1 and 2 and hides the rest.
        const bool show = static_cast<long long>(i) < h->Value();
        if (icon && icon->ActiveSelf() != show) icon->SetActive(show);
    }
}
