#pragma once
// Fires one of two designer events depending on the device: touch (phones, or --touch) or
// desktop.

#include "engine/core/component.h"
#include "engine/core/inspector_event.h"

class PlatformEvents : public lantern::Component {
    LANTERN_CLASS(PlatformEvents, lantern::Component)
public:
    /// Fire StartEvent at the first frame.
    bool startEventAtStart = false;
    lantern::InspectorEvent MobileEvent;
    lantern::InspectorEvent DesktopEvent;

    /// Invokes MobileEvent on a touch device, else DesktopEvent.
    void StartEvent();

    void OnCreate() override;
    void OnStart() override;

private:
    bool isMobile = true;
};
