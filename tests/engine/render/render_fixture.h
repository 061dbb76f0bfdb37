#pragma once
// A hidden window with a real OpenGL 3.3 context (SDL's offscreen driver: EGL and Mesa, no X
// server) and a world with a renderer, for tests that look at pixels.

#include "engine/app/sdl_window.h"
#include "engine/core/world.h"
#include "engine/gl/render_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace lantern {
class Camera;
class UiSystem;
}  // namespace lantern

namespace lantern::test {

/// The source tree's content folder.
std::filesystem::path ContentDir();

/// Registers every class the render tests' scenes use (engine, physics, UI, render).
void RegisterRenderTestTypes();

/// Forces SDL's offscreen video driver for this process (set before any window opens).
void UseOffscreenVideo();

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override;

    /// Runs one frame of 1/60 s and reads it back.
    FrameImage Frame();
    /// The main camera (tag "MainCamera") at the origin looking along +z, clearing to black.
    Camera& AddCamera();

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<World> world;
    UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;
};

/// How many pixels differ (some channel by more than `tolerance`) between two frames of the
/// same size; -1 when the sizes differ.
int CountDifferent(const FrameImage& a, const FrameImage& b, int tolerance = 2);

}  // namespace lantern::test
