/*
 * Links a drop-down to an integer preference in both directions. OnStart adds a listener that
 * stores each announced choice, and the first OnUpdate reads the stored index back into the
 * drop-down. Later updates do nothing.
 */
#include "game/ui/dropdown_preference.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/app_services.h"
#include "engine/ui/dropdown.h"

void DropdownPreference::Bind(lantern::TypeBuilder<DropdownPreference>& type) {
    type.Name("DropdownPreference");
    type.Field("dropdown", &DropdownPreference::dropdown);
    type.Field("preferenceKey", &DropdownPreference::preferenceKey);
}

void DropdownPreference::OnStart() {
    lantern::Dropdown* list = dropdown.Get();
    if (!list || preferenceKey.empty()) {
        lantern::Log::Error("[DropdownPreference] '{0}' needs a drop-down and a preferences key",
                            GetGameObject().Name());
        return;
    }
    m_choice = list->onValueChanged.AddListener([this](const lantern::Arg& arg) {
        // The event's argument is a variant; a value that is not an int is ignored.
        const int* index = std::get_if<int>(&arg);
        lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
        if (index && services) services->Prefs().SetInt(preferenceKey, *index);
    });
}

void DropdownPreference::OnUpdate() {
    if (m_applied) return;
    // Set before the checks below, so there is a single attempt: a missing drop-down, service or
    // key is not tried again in later frames.
    m_applied = true;
    lantern::Dropdown* list = dropdown.Get();
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    if (!list || !services || !services->Prefs().HasKey(preferenceKey)) return;
    const int stored = services->Prefs().GetInt(preferenceKey, -1);
    // The list may have become shorter since the value was stored. With three options 0 to 2 are
    // accepted, while 3 or a negative number leaves the drop-down as it is.
    if (stored < 0 || stored >= static_cast<int>(list->options.size())) {
        lantern::Log::Info(
            "[DropdownPreference] \"{0}\" holds no choice of '{1}'; using the default",
            preferenceKey, GetGameObject().Name());
        return;
    }
    // When the index is already shown, the event is raised by hand so that listeners still hear of
    // it. This component's own listener then just stores the same number again.
    if (stored == list->Value()) {
        list->onValueChanged.Invoke(lantern::Arg{stored});
    } else {
        list->SetValue(stored);
    }
}

void DropdownPreference::OnDestroy() {
    // The listener captures this component, so it must not stay on a drop-down that outlives it.
    if (lantern::Dropdown* list = dropdown.Get()) list->onValueChanged.RemoveListener(m_choice);
}
