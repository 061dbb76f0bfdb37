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

#include "engine/runtime/run.h"

namespace lantern {

/// The options of a windowed run are those of every run (`seconds` is left unused).
using WindowedOptions = RunOptions;

/// Runs the windowed game (or takes a screenshot); the process exit status: 0 on success, 1 when
/// the window, GL, the content or the scene cannot be had, or the screenshot cannot be written.
int RunWindowed(const RunOptions& options, const WorldSetup& setup = {});

}  // namespace lantern
