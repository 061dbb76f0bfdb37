/*
 * Supplies the window side of the shared game loop: RunWindowed hands a WindowDriver to RunGame,
 * which calls it back at each stage. Open makes the window, Install attaches the renderer and
 * debug overlay to the world, and Started begins input and the clock. Each frame then polls events
 * and measures time in BeginFrame, and shows the picture or writes the screenshot in EndFrame. The
 * screenshot flag set in Check switches window, audio and timing behaviour throughout, so Check
 * has to come first.
 */
#include "engine/app/window_app.h"

#include "engine/app/debug_overlay.h"
#include "engine/app/sdl_input.h"
#include "engine/app/sdl_window.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/gl/render_system.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/runtime/application.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

namespace lantern {

namespace {

/// Gives the main camera the scene's ears when the scene brought none.
void ListenFromCamera(World& world) {
    // An existing listener is left alone; with neither a listener nor a main camera, nothing is
    // added.
    if (world.FindObjectOfType<AudioListener>(true)) return;
    if (Camera* camera = Camera::Main(world)) camera->GetGameObject().AddComponent<AudioListener>();
}

/// Frames on the real clock (fixed ones for a screenshot), input from SDL, shown in the window
/// with the renderer and the overlay.
class WindowDriver final : public FrameDriver {
public:
    bool Check(const RunOptions& options) override {
        m_options = &options;
        m_screenshot = options.screenshot.has_value();
        // Written as !(dt > 0) rather than dt <= 0 so that a NaN step is refused too.
        if (m_screenshot && (options.frames < 1 || !(options.dt > 0))) {
            Log::Error("[stillhouse] --frames must be 1 or more and --dt above 0");
            return false;
        }
        return true;
    }
    std::string RecordHeader(const RunOptions& options) const override {
        // The seed fills {0} in both lines, while scene and touch add their flags only when used:
        // seed 7 with touch and no scene ends in "--seed 7 --touch".
        return fmt::format(
            "Input recorded by stillhouse in a window (seed {0}; frame times from the clock).\n"
            "Replay: stillhouse run --headless --input FILE --seed {0}{1}{2}",
            options.seed, options.scene.empty() ? "" : " --scene " + options.scene,
            options.touch ? " --touch" : "");
    }
    bool Open() override {
        WindowSettings settings;
        // Zero or negative sizes become 1 pixel before SDL sees them.
        settings.width = std::max(m_options->width, 1);
        settings.height = std::max(m_options->height, 1);
        settings.hidden = m_screenshot;
        settings.fullscreen = m_options->fullscreen && !m_screenshot;
        // A screenshot run steps through its frames without waiting for the display.
        settings.vsync = !m_screenshot;
        m_window = std::make_unique<SdlWindow>(settings);
        if (!m_window->Ok()) {
            Log::Error("[stillhouse] No window: {0}", m_window->Error());
            return false;
        }
        return true;
    }
    bool SilentAudio() const override { return m_screenshot; }
    void Prepare(World& world, Application& app) override {
        m_world = &world;
        m_app = &app;
        Log::Info("[stillhouse] Seed {0} (--seed {0} replays the random choices)", m_options->seed);
    }
    bool Install(World& world) override {
        m_input = InputSystem::Of(world);
        // The real drawable size can differ from the size asked for, as in fullscreen or on a
        // high-density display, so input and renderer both start from the measured one.
        const auto [drawW, drawH] = m_window->DrawableSize();
        m_input->SetScreenSize(Vector2(static_cast<float>(drawW), static_cast<float>(drawH)));
        m_render = world.AddSystem(std::make_unique<RenderSystem>(world, drawW, drawH));
        if (!m_render->Ok()) return false;

        // Comes after the render system because the back-end attaches to the ImGui context that
        // the renderer holds.
        m_platform = ImGui_ImplSDL2_InitForOpenGL(m_window->Handle(), m_window->GlContext());
        m_overlay = std::make_unique<DebugOverlay>();
        m_overlay->SetVisible(m_options->overlay);
        // These callbacks look up m_overlay and m_platform each time they run, so the renderer
        // must not draw a frame after Close has reset the overlay.
        m_render->SetUiFrameStart([this] {
            // ImGui may set the mouse cursor only while the overlay shows; the game owns it
            // otherwise.
            ImGuiIO& io = ImGui::GetIO();
            if (m_overlay->Visible()) io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
            else io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
            if (m_platform) ImGui_ImplSDL2_NewFrame();
        });
        m_render->SetOverlay([this](World& w) { m_overlay->Draw(w); });
        m_render->SetDebugDrawSource(
            [this](DebugDraw& draw) { m_overlay->FeedDebugDraw(*m_world, draw); });
        // Runs for each loaded scene, so a later scene without a listener is served as well.
        world.sceneLoaded.Add([&world](Scene&) { ListenFromCamera(world); });
        return true;
    }
    void Started(const std::string& scene, bool loaded) override {
        if (!loaded) return;
        const auto [drawW, drawH] = m_window->DrawableSize();
        Log::Info("[stillhouse] Playing '{0}' in a {1} x {2} window ({3}){4}", scene, drawW, drawH,
                  m_window->VideoDriver(), m_options->touch ? " with touch controls" : "");
        m_sdlInput = std::make_unique<SdlInput>(*m_window, m_options->touch);
        // Starting the clock only now keeps window and scene loading time out of the first frame's
        // dt.
        m_last = SDL_GetPerformanceCounter();
    }
    // Returning false ends the run, which happens as soon as a quit event is met; events queued
    // behind it are not handled.
    bool BeginFrame(std::uint64_t, float& dt) override {
        m_frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            // Key repeats are skipped, since holding F11 or F1 would otherwise flip the mode back
            // and forth.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                const SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                    m_window->SetFullscreen(!m_window->IsFullscreen());
                if (key == SDLK_F1) m_overlay->Toggle();
            }
            // SDL sends SIZE_CHANGED for user resizes and for changes made by the program, so the
            // fullscreen toggle above also reaches the renderer this way.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                const auto [w, h] = m_window->DrawableSize();
                m_render->SetTargetSize(w, h);
            }
            bool mouseFree = true;
            // ImGui sees the event first while the overlay shows. Only the mouse can be withheld
            // from the game; the event itself is still passed to Handle, shortcut keys included.
            if (m_overlay->Visible() && m_platform) {
                ImGui_ImplSDL2_ProcessEvent(&e);
                mouseFree = !ImGui::GetIO().WantCaptureMouse;
            }
            m_sdlInput->Handle(e, m_input, mouseFree);
        }
        // In screenshot mode dt keeps the value the caller passed in. Otherwise it is the time
        // since the previous call: 160,000 ticks at 10,000,000 per second give 0.016 s.
        if (!m_screenshot) {
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - m_last) / Frequency());
            m_last = now;
        }
        return true;
    }
    std::optional<int> EndFrame(std::uint64_t frame) override {
        // Frames count from zero, so with frames = 3 the picture is taken when frame is 2. A value
        // returned here is the exit status; nullopt lets the loop go on.
        if (m_screenshot && frame + 1 >= static_cast<std::uint64_t>(m_options->frames)) {
            const FrameImage image = m_render->ReadFrame();
            std::string error;
            if (!image.WritePng(*m_options->screenshot, error)) {
                Log::Error("[stillhouse] Screenshot failed: {0}", error);
                return 1;
            }
            Log::Info("[stillhouse] Wrote {0} ({1} x {2}) after {3} frames",
                      m_options->screenshot->string(), image.width, image.height,
                      m_options->frames);
            return 0;
        }
        m_window->Swap();
        m_sdlInput->ApplyCursor(*m_input, m_overlay->Visible());
        // Sleeps off what is left of the frame, counted from BeginFrame and including any vsync
        // wait in Swap. At 50 fps the target is 20 ms; after 12.5 ms of work the remaining 7.5 is
        // cut to a 7 ms delay. Zero or a negative rate means no cap.
        if (const int fps = m_app->TargetFrameRate(); fps > 0 && !m_screenshot) {
            const double target = 1.0 / fps;
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) / Frequency();
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
        return std::nullopt;
    }
    // The input object refers to the window and so goes before it; the window itself lives until
    // the driver is destroyed. The m_platform test makes this work when Install never ran, and on
    // a repeated call.
    void Close() override {
        // The ImGui platform back-end ends before the world (and the renderer's ImGui context).
        m_sdlInput.reset();
        if (m_platform) ImGui_ImplSDL2_Shutdown();
        m_platform = false;
        m_overlay.reset();
    }

private:
    static double Frequency() { return static_cast<double>(SDL_GetPerformanceFrequency()); }

    const RunOptions* m_options = nullptr;
    bool m_screenshot = false;
    std::unique_ptr<SdlWindow> m_window;
    World* m_world = nullptr;
    Application* m_app = nullptr;
    // Borrowed from the world and null until Install; the driver does not delete them.
    InputSystem* m_input = nullptr;
    RenderSystem* m_render = nullptr;
    bool m_platform = false;  // the ImGui SDL2 back-end is up
    std::unique_ptr<DebugOverlay> m_overlay;
    std::unique_ptr<SdlInput> m_sdlInput;
    // Counter value at the previous dt measurement, whereas m_frameStart serves the frame rate
    // cap.
    Uint64 m_last = 0;
    Uint64 m_frameStart = 0;
};

}  // namespace

int RunWindowed(const RunOptions& options, const WorldSetup& setup) {
    // The driver keeps a pointer to the options, which therefore have to outlive RunGame; the
    // window closes when this function returns.
    WindowDriver driver;
    return RunGame(options, driver, setup);
}

}  // namespace lantern
