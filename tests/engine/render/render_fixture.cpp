/*
 * Builds a world that renders into a hidden window and reads its frames back as pixels. SetUp
 * opens the window first and then creates the world, which owns the input, UI and render systems;
 * the fixture keeps plain pointers to the last two. Each Frame call steps that world before
 * reading, and CountDifferent compares two such results.
 */
#include "render_fixture.h"

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/input/register_input.h"
#include "engine/physics/register_physics.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/runtime/register_engine.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_system.h"

#include <cstdlib>

namespace lantern::test {

std::filesystem::path ContentDir() {
    const char* source = std::getenv("STILLHOUSE_SOURCE_DIR");
    // Without the variable the path is relative to the working directory.
    return std::filesystem::path(source ? source : ".") / "content";
}

void RegisterRenderTestTypes() {
    RegisterEngine();
    RegisterEngineInput();
    RegisterEnginePhysics();
    RegisterEngineUi();
    RegisterEngineRender();
}

// The final 1 overwrites a value already set in the environment.
void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

void RenderTest::SetUp() {
    UseOffscreenVideo();
    RegisterRenderTestTypes();
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    window = std::make_unique<SdlWindow>(settings);
    // A failed ASSERT leaves only this function, with world still null, so a derived SetUp must
    // check HasFatalFailure before using it.
    ASSERT_TRUE(window->Ok()) << "No OpenGL 3.3 core context with SDL_VIDEODRIVER=offscreen: "
                              << window->Error()
                              << "\nThe render tests need Mesa's EGL and llvmpipe (Debian packages "
                                 "libegl-mesa0 and libgl1-mesa-dri, installed by scripts/setup).";
    world = std::make_unique<World>();
    auto* input = world->AddSystem(std::make_unique<InputSystem>());
    input->SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    ui = world->AddSystem(std::make_unique<UiSystem>(*world));
    render = world->AddSystem(std::make_unique<RenderSystem>(*world, kWidth, kHeight));
    ASSERT_TRUE(render->Ok())
        << "the renderer could not build its GL programs or fonts (see the log)";
}

void RenderTest::TearDown() {
    // The renderer goes with the world while the window's GL context still exists; ui and render
    // dangle from here on.
    world.reset();
    window.reset();
}

FrameImage RenderTest::Frame() {
    world->Step(1.0f / 60.0f);
    return render->ReadFrame();
}

Camera& RenderTest::AddCamera() {
    GameObject& go = world->CreateObject("Camera");
    go.SetTag("MainCamera");
    auto* camera = go.AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
    return *camera;
}

int CountDifferent(const FrameImage& a, const FrameImage& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return -1;
    int count = 0;
    // Steps over four bytes per pixel; alpha is not compared.
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            // With tolerance 2, 100 against 102 counts as equal and 100 against 103 as different.
            if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) >
                tolerance) {
                ++count;
                // One differing channel is enough, so a pixel is counted once.
                break;
            }
        }
    }
    return count;
}

}  // namespace lantern::test
