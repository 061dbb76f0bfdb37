#pragma once
// The frame-rate read-out in the upper-left corner (drawn in immediate mode, grey, sized to the
// screen height), which also caps the frame rate at 60 frames per second when created.

#include "engine/core/component.h"
#include "engine/ui/immediate_gui.h"

class FPSDisplay : public lantern::Component, public lantern::ImmediateGuiHandler {
    LANTERN_CLASS(FPSDisplay, lantern::Component)
public:
    /// The frame-rate cap set at creation.
    static constexpr int kTargetFrameRate = 60;

    /// Whether the read-out is drawn.
    bool ShowFps = true;
    /// Turns the read-out on or off (for a settings toggle).
    void SetShowFps(bool show) { ShowFps = show; }
    /// The same from a drop-down's choice: 0 shows the read-out, any other hides it.
    void SetShowFpsChoice(int choice) { ShowFps = choice == 0; }
    /// The smoothed frame time, in seconds.
    float SmoothedFrameTime() const { return deltaTime; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnGui(lantern::ImmediateGui& gui) override;

private:
    float deltaTime = 0;
};
