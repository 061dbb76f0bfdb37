#pragma once
// The renderer: draws every camera's view of the world, then the user interface, into an
// off-screen frame at the end of every frame (EndFrame), and copies it to the window.
//
// Install one per world once an OpenGL 3.3 core context is current (the window makes it); the
// context must stay current on this thread for the renderer's whole life:
//     auto* render = world.AddSystem(std::make_unique<RenderSystem>(world, 1280, 720));
// Headless runs install none: cameras, renderers and lights are then plain data.
//
// One frame (EndFrame):
//   1. the shadow map of the shadowed spot light, if any;
//   2. each enabled camera in order of depth: clear, opaque surfaces (every material of every
//      renderer, in hierarchy order: their depth first, then lit, each by the lights that reach
//      it, at most kMaxLights), outline and glow materials, blended surfaces and sprites far to
//      near, line renderers, debug lines;
//   3. the UI: root canvases in sorting order, each drawn depth first through Dear ImGui draw
//      lists; then the immediate-mode labels; then the overlay hook (the debug overlay);
//   4. the frame is copied to the window's framebuffer (when presenting).
// At a render scale below 1, step 2 draws into a smaller off-screen target of its own, which is
// then stretched over the frame (filtered) before the UI: the 3D view costs fewer pixels and the
// UI stays sharp. At 1 the 3D view is drawn into the frame itself, with no extra copy.
// The frame stays readable (ReadFrame) until the next EndFrame.

#include "engine/core/system.h"
#include "engine/physics/debug_draw.h"
#include "engine/render/render_target.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ImFontAtlas;

namespace lantern {

class World;

/// A picture read back from the frame: RGBA, rows from the top.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixel at x from the left, y from the TOP (for tests: {r, g, b, a}).
    std::array<std::uint8_t, 4> At(int x, int y) const;
    /// Writes a PNG; false (with `error`) when the file cannot be written.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;
};

/// What the last frame drew.
struct RenderStats {
    int cameras = 0;         ///< cameras drawn
    int drawCalls = 0;       ///< 3D draw calls (every material of every renderer, lines, debug)
    int depthDrawCalls = 0;  ///< the opaque surfaces' depth-only draws before their lit ones
    int triangles = 0;
    int lights = 0;          ///< lights of the frame (each surface takes at most kMaxLights)
    int surfaceLights = 0;   ///< lights shaded, summed over the lit surface draws
    bool shadowMap = false;  ///< whether a shadowed spot light was drawn into its map
    int sceneWidth = 0;      ///< the pixel size the 3D view was drawn at (the render scale's)
    int sceneHeight = 0;
    int uiGraphics = 0;  ///< UI images and labels (immediate ones included)
};

class RenderSystem final : public System, public RenderTarget {
public:
    /// Lights a frame uses at most.
    static constexpr int kMaxLights = 8;
    /// The UI font: DejaVu Sans (Debian's fonts-dejavu-core).
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Needs a current OpenGL 3.3 core context; draws `width` × `height` pixel frames. Failure
    /// to build the GL programs or the font is a broken installation: it is logged, and
    /// Ok() reads false.
    RenderSystem(World& world, int width, int height);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The renderer of a world, or null.
    static RenderSystem* Of(const World& world);

    /// Whether everything the renderer needs was built.
    bool Ok() const;

    /// The frame size in pixels.
    std::pair<int, int> TargetSize() const override { return {m_width, m_height}; }
    /// Resizes the frame (the window's drawable size); sizes below 1 are taken as 1.
    void SetTargetSize(int width, int height);
    void SetRenderScale(float scale) override;
    float RenderScale() const override { return m_renderScale; }
    /// The pixel size the 3D view is drawn at: the frame size times the render scale, rounded,
    /// at least 1 × 1.
    std::pair<int, int> SceneSize() const;

    /// Whether EndFrame copies the frame to framebuffer 0 (the window). Default true.
    void SetPresentToWindow(bool present) { m_present = present; }

    /// Reads the last frame back.
    FrameImage ReadFrame() const;

    /// Called right before the UI's Dear ImGui frame starts (the window's ImGui platform
    /// back-end updates input and display size there).
    void SetUiFrameStart(std::function<void()> hook) { m_uiFrameStart = std::move(hook); }
    /// Called inside the Dear ImGui frame after the game's UI is drawn (the debug overlay).
    void SetOverlay(std::function<void(World&)> hook) { m_overlay = std::move(hook); }
    /// Called every frame with a drawer whose lines appear in the 3D view (physics and
    /// navigation debug drawing); none by default.
    void SetDebugDrawSource(std::function<void(DebugDraw&)> source) {
        m_debugSource = std::move(source);
    }

    /// The UI font atlas (Dear ImGui's), for tests and tools.
    ImFontAtlas& FontAtlas() const;

    /// Counters of the last frame.
    const RenderStats& Stats() const { return m_stats; }

    void EndFrame(World& world) override;

private:
    struct Impl;
    World& m_world;
    int m_width;
    int m_height;
    float m_renderScale = 1;
    bool m_present = true;
    std::function<void()> m_uiFrameStart;
    std::function<void(World&)> m_overlay;
    std::function<void(DebugDraw&)> m_debugSource;
    RenderStats m_stats;
    std::unique_ptr<Impl> m_impl;
};

/// Loads the UI fonts (DejaVu Sans, regular and bold, at the sizes the UI picks from, with the
/// Latin and Cyrillic glyphs) into `atlas` and builds it. No GL needed. False with `error` when
/// the regular font file cannot be read.
bool BuildUiFontAtlas(ImFontAtlas& atlas, std::string& error);

}  // namespace lantern
