#include "game/ui/manual_manager.h"

#include "engine/core/world.h"
#include "engine/runtime/app_services.h"

void ManualManagerData::Bind(lantern::TypeBuilder<ManualManagerData>& type) {
    type.Name("ManualManagerData");
    type.Field("nameList", &ManualManagerData::nameList);
    type.Field("events", &ManualManagerData::events);
    type.Field("hasBeenShown", &ManualManagerData::hasBeenShown);
    type.Field("showMobile", &ManualManagerData::showMobile);
    type.Field("showPC", &ManualManagerData::showPC);
}

void ManualManagerData::SetHasBeenShown(lantern::Preferences* prefs) {
    hasBeenShown = true;
    if (prefs) prefs->SetInt(nameList, 1);
}

bool ManualManagerData::GetHasBeenShown(const lantern::Preferences* prefs) {
    if (prefs && prefs->HasKey(nameList) && prefs->GetInt(nameList, 0) == 1) hasBeenShown = true;
    return hasBeenShown;
}

void ManualManager::Bind(lantern::TypeBuilder<ManualManager>& type) {
    type.Name("ManualManager");
    type.Field("EventsArray", &ManualManager::EventsArray);
    type.Field("isMobile", &ManualManager::isMobile, lantern::Access::Private);
    type.Operation("ShowManual", &ManualManager::ShowManual);
}

lantern::Preferences* ManualManager::Prefs() const {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    return services ? &services->Prefs() : nullptr;
}

// The build decides the device: touch controls in use, or a desktop.
void ManualManager::OnStart() {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    isMobile = services && services->App().TouchControls();
}

// Rows sharing a name share their preferences key, so which rows are unseen is decided for all
// of them before any is shown: each one unseen at the call runs.
void ManualManager::ShowManual(const std::string& name) {
    lantern::Preferences* prefs = Prefs();
    std::vector<ManualManagerData*> due;
    for (ManualManagerData& row : EventsArray) {
        if (row.nameList != name || row.GetHasBeenShown(prefs)) continue;
        if (isMobile ? row.showMobile : row.showPC) due.push_back(&row);
    }
    for (ManualManagerData* row : due) {
        row->events.Invoke();
        row->SetHasBeenShown(prefs);
    }
}
