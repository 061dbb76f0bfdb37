#pragma once
// The game in a window: SDL2 and OpenGL 3.3 core, the frame loop of world.h on the real clock,
// SDL events into the input system, the renderer, sound through OpenAL, and the F1 debug overlay.
// F11 or Alt+Enter toggles fullscreen. The frame rate follows vsync and, when set,
// Application::TargetFrameRate.
//
// Screenshot mode (`screenshot` set) opens a hidden window, steps `frames` frames of `dt`
// seconds each (so the picture does not depend on the machine's speed), writes the last frame
// as a PNG and returns, silent; with `inputFile` it replays scripted input as the headless run
// does, so a picture can show a moment of a scripted scene. It works under Xvfb and with
// SDL_VIDEODRIVER=offscreen.

#include "engine/runtime/headless_app.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lantern {

struct WindowedOptions {
    std::filesystem::path contentDir;              ///< the content folder
    std::optional<std::filesystem::path> dataDir;  ///< persistent data folder override
    std::string scene;                             ///< empty: the build list's first scene
    std::uint64_t seed = 1;                        ///< random seed
    bool touch = false;                            ///< touch controls, the mouse as finger 0
    int width = 1280;                              ///< window size, pixels
    int height = 720;
    bool fullscreen = false;
    bool jsonLog = false;
    std::optional<std::filesystem::path> recordFile;  ///< write the applied input here
    std::optional<std::filesystem::path> screenshot;  ///< write the last frame here and stop
    int frames = 1;                                   ///< frames to render for a screenshot (>= 1)
    float dt = 1.0f / 60.0f;                          ///< frame time of a screenshot run, seconds
    bool overlay = false;                             ///< start with the F1 overlay shown
    std::optional<std::filesystem::path> inputFile;   ///< scripted input to replay (screenshots)
};

/// Runs the windowed game (or takes a screenshot); the process exit status: 0 on success, 1 when
/// the window, GL, the content or the scene cannot be had, or the screenshot cannot be written.
int RunWindowed(const WindowedOptions& options, const WorldSetup& setup = {});

}  // namespace lantern
