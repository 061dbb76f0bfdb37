#include "engine/app/window_app.h"

#include "engine/app/debug_overlay.h"
#include "engine/app/sdl_input.h"
#include "engine/app/sdl_window.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/gl/render_system.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine_systems.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

namespace lantern {

namespace {

/// Gives the main camera the scene's ears when the scene brought none.
void ListenFromCamera(World& world) {
    if (world.FindObjectOfType<AudioListener>(true)) return;
    if (Camera* camera = Camera::Main(world)) camera->GetGameObject().AddComponent<AudioListener>();
}

/// Ends the ImGui platform back-end before the world (and the renderer's ImGui context) goes.
struct ImGuiPlatform {
    bool active = false;
    ~ImGuiPlatform() {
        if (active) ImGui_ImplSDL2_Shutdown();
    }
};

}  // namespace

int RunWindowed(const WindowedOptions& options, const WorldSetup& setup) {
    Log::SetJsonLines(options.jsonLog);
    const bool screenshot = options.screenshot.has_value();
    if (screenshot && (options.frames < 1 || !(options.dt > 0))) {
        Log::Error("[stillhouse] --frames must be 1 or more and --dt above 0");
        return 1;
    }

    // The record file is made before the window opens, so an unusable path costs nothing.
    std::unique_ptr<InputRecorder> recorder;
    if (options.recordFile) {
        std::string error;
        const std::string header = fmt::format(
            "Input recorded by stillhouse in a window (seed {0}; frame times from the clock).\n"
            "Replay: stillhouse run --headless --input FILE --seed {0}{1}{2}",
            options.seed, options.scene.empty() ? "" : " --scene " + options.scene,
            options.touch ? " --touch" : "");
        recorder = InputRecorder::Open(*options.recordFile, header, error);
        if (!recorder) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
    }

    WindowSettings settings;
    settings.width = std::max(options.width, 1);
    settings.height = std::max(options.height, 1);
    settings.hidden = screenshot;
    settings.fullscreen = options.fullscreen && !screenshot;
    settings.vsync = !screenshot;
    SdlWindow window(settings);
    if (!window.Ok()) {
        Log::Error("[stillhouse] No window: {0}", window.Error());
        return 1;
    }

    Application app;
    if (options.dataDir) app.SetPersistentDataPath(*options.dataDir);
    app.SetTouchControls(options.touch);

    World world;
    world.GetRandom().SetSeed(options.seed);
    Log::Info("[stillhouse] Seed {0} (--seed {0} replays the random choices)", options.seed);
    Resources* resources = InstallEngineSystems(world, app, {options.contentDir, screenshot});
    if (!resources) return 1;
    InputSystem* input = InputSystem::Of(world);
    if (options.inputFile) {
        std::string error;
        if (!AttachScriptedInput(world, *options.inputFile, error)) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
    }
    const auto [drawW, drawH] = window.DrawableSize();
    input->SetScreenSize(Vector2(static_cast<float>(drawW), static_cast<float>(drawH)));
    auto* render = world.AddSystem(std::make_unique<RenderSystem>(world, drawW, drawH));
    if (!render->Ok()) return 1;

    ImGuiPlatform platform;
    platform.active = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    DebugOverlay overlay;
    overlay.SetVisible(options.overlay);
    render->SetUiFrameStart([&] {
        // ImGui may set the mouse cursor only while the overlay shows; the game owns it otherwise.
        ImGuiIO& io = ImGui::GetIO();
        if (overlay.Visible()) io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
        else io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
        if (platform.active) ImGui_ImplSDL2_NewFrame();
    });
    render->SetOverlay([&](World& w) { overlay.Draw(w); });
    render->SetDebugDrawSource([&](DebugDraw& draw) { overlay.FeedDebugDraw(world, draw); });
    world.sceneLoaded.Add([&](Scene&) { ListenFromCamera(world); });

    if (setup && !setup(world)) return 1;
    const std::optional<std::string> first = resources->MakeFirstScene(options.scene);
    if (!first) return 1;
    const std::string& scene = *first;
    if (!world.LoadSceneNow(scene)) {
        Log::Error("[stillhouse] Scene '{0}' could not be loaded", scene);
        return 1;
    }
    Log::Info("[stillhouse] Playing '{0}' in a {1} x {2} window ({3}){4}", scene, drawW, drawH,
              window.VideoDriver(), options.touch ? " with touch controls" : "");

    if (recorder) recorder->Attach(*input);
    SdlInput sdlInput(window, options.touch);
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    for (int frame = 0; running && !app.QuitRequested(); ++frame) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                const SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                    window.SetFullscreen(!window.IsFullscreen());
                if (key == SDLK_F1) overlay.Toggle();
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const auto [w, h] = window.DrawableSize();
                render->SetTargetSize(w, h);
            }
            bool mouseFree = true;
            if (overlay.Visible() && platform.active) {
                ImGui_ImplSDL2_ProcessEvent(&e);
                mouseFree = !ImGui::GetIO().WantCaptureMouse;
            }
            sdlInput.Handle(e, input, mouseFree);
        }
        if (!running) break;

        float dt = options.dt;
        if (!screenshot) {
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
        }
        world.Step(dt);

        if (screenshot && frame + 1 >= options.frames) {
            const FrameImage image = render->ReadFrame();
            std::string error;
            if (!image.WritePng(*options.screenshot, error)) {
                Log::Error("[stillhouse] Screenshot failed: {0}", error);
                return 1;
            }
            Log::Info("[stillhouse] Wrote {0} ({1} x {2}) after {3} frames",
                      options.screenshot->string(), image.width, image.height, options.frames);
            return 0;
        }
        window.Swap();
        sdlInput.ApplyCursor(*input, overlay.Visible());

        if (const int fps = app.TargetFrameRate(); fps > 0 && !screenshot) {
            const double target = 1.0 / fps;
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    Log::Info("[stillhouse] Stopped after {0} frames, {1:.2f} s of game time",
              world.GetTime().FrameCount(), world.GetTime().GameTime());
    if (recorder) {
        std::string error;
        if (!recorder->Finish(error)) {
            Log::Error("[stillhouse] {0}", error);
            return 1;
        }
        Log::Info("[stillhouse] Recorded {0} input events to {1}", recorder->EventCount(),
                  recorder->File().string());
    }
    return 0;
}

}  // namespace lantern
