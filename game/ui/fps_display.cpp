/*
 * Averages the unscaled frame time in OnUpdate and turns it into a frames-per-second label in
 * OnGui, so the number keeps following the real frame rate while the time scale is 0.
 */
#include "game/ui/fps_display.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/runtime/app_services.h"

void FPSDisplay::Bind(lantern::TypeBuilder<FPSDisplay>& type) {
    type.Name("FPSDisplay");
    type.Implements<lantern::ImmediateGuiHandler>();
    type.Field("deltaTime", &FPSDisplay::deltaTime, lantern::Access::Private);
    type.Field("ShowFps", &FPSDisplay::ShowFps);
    type.Operation("SetShowFps", &FPSDisplay::SetShowFps);
    type.Operation("SetShowFpsChoice", &FPSDisplay::SetShowFpsChoice);
}

void FPSDisplay::OnCreate() {
    if (lantern::AppServices* services = lantern::AppServices::Of(GetWorld())) {
        services->App().SetTargetFrameRate(kTargetFrameRate);
    }
}

void FPSDisplay::OnUpdate() {
    // Each frame moves the average 5% of the way to the newest frame time. It starts at 0, so at a
    // steady 1/60 s the first value is 0.00083 s, shown as 1200, and the number then sinks towards
    // 60.
    deltaTime += (GetWorld().GetTime().UnscaledDeltaTime() - deltaTime) * 0.05f;
}

void FPSDisplay::OnGui(lantern::ImmediateGui& gui) {
    if (!ShowFps || !IsEnabled()) return;
    const int width = static_cast<int>(gui.ScreenSize().x);
    const int height = static_cast<int>(gui.ScreenSize().y);
    lantern::GuiStyle style;
    style.alignment = lantern::TextAlignment::UpperLeft;
    // Integer arithmetic: a height of 1080 gives font size 18, in a label 21 high.
    style.fontSize = height * 2 / 120;
    style.textColor = lantern::Color(0.5f, 0.5f, 0.5f, 1.0f);
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    gui.Label(lantern::Rect(0, 0, static_cast<float>(width), static_cast<float>(height * 2 / 100)),
              fmt::format("           FPS {0}", std::lround(fps)), style);
}
