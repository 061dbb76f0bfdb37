/*
 * Invokes one of two inspector events depending on whether the app reports touch controls.
 * OnCreate settles the choice before OnStart may fire the event, and scene wiring can call the
 * same operation later.
 */
#include "game/ui/platform_events.h"

#include "engine/core/world.h"
#include "engine/runtime/app_services.h"

void PlatformEvents::Bind(lantern::TypeBuilder<PlatformEvents>& type) {
    type.Name("PlatformEvents");
    type.Field("isMobile", &PlatformEvents::isMobile, lantern::Access::Private);
    type.Field("startEventAtStart", &PlatformEvents::startEventAtStart);
    type.Field("MobileEvent", &PlatformEvents::MobileEvent);
    type.Field("DesktopEvent", &PlatformEvents::DesktopEvent);
    type.Operation("StartEvent", &PlatformEvents::StartEvent);
}

// The build decides the device: touch controls in use, or a desktop.
void PlatformEvents::OnCreate() {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    // Without app services the field keeps the value it already had.
    isMobile = services ? services->App().TouchControls() : isMobile;
}

void PlatformEvents::OnStart() {
    if (startEventAtStart) StartEvent();
}

void PlatformEvents::StartEvent() {
    if (isMobile) {
        MobileEvent.Invoke();
    } else {
        DesktopEvent.Invoke();
    }
}
