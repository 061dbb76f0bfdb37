/*
 * Runs the end of each frame: the world's 3D view and then the UI go into an off-screen frame,
 * which can be copied to the window or read back as an image. The constructor checks the GL
 * version, makes the ImGui context and initialises the parts held in Impl; if a step fails, Ok()
 * stays false, EndFrame does nothing and ReadFrame returns an empty image. Size and scale setters
 * only store values, which the next EndFrame applies to its targets.
 */
#include <epoxy/gl.h>

#include "engine/gl/render_system.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gl/blur_pass.h"
#include "engine/gl/gpu_resources.h"
#include "engine/gl/imgui_renderer.h"
#include "engine/gl/scene_renderer.h"
#include "engine/gl/ui_painter.h"
#include "engine/render/debug_lines.h"

#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace lantern {

// ---- frame images ----

std::array<std::uint8_t, 4> FrameImage::At(int x, int y) const {
    // Coordinates outside the picture read as transparent black instead of indexing past the
    // pixels.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool FrameImage::WritePng(const std::filesystem::path& file, std::string& error) const {
    if (width <= 0 || height <= 0) {
        error = "the frame is empty";
        return false;
    }
    // The frame is opaque: the PNG keeps colour only.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgb(pixels * 3);
    // The second test stops the copy if `rgba` holds fewer pixels than the size promises; the rest
    // stay black, because `rgb` starts zero-filled.
    for (std::size_t p = 0; p < pixels && p * 4 + 2 < rgba.size(); ++p) {
        for (std::size_t k = 0; k < 3; ++k) rgb[p * 3 + k] = rgba[p * 4 + k];
    }
    if (!stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// ---- the renderer ----

namespace {

/// An off-screen colour texture with a depth-stencil buffer: the frame, or the smaller 3D view.
struct Offscreen {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    Offscreen() = default;
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    ~Offscreen() { Release(); }

    // Zeroing the names makes a second call do nothing, such as the destructor's after an explicit
    // one, and makes the next Resize build everything anew.
    void Release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
        width = height = 0;
    }

    /// (Re)makes it `w` × `h` unless it is that size already; false (logged) when the GL
    /// driver does not accept the buffers.
    bool Resize(int w, int h, const char* what) {
        // EndFrame calls this every frame, so an unchanged size must cost nothing.
        if (framebuffer && w == width && h == height) return true;
        Release();
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has no mipmaps, and GL's default minifying filter needs them, so a plain
        // filter has to be set before it can be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Framebuffer 0 is bound after a rebuild, so callers bind the target they want after this
        // call, not before.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Names and size are recorded even for an incomplete target, so asking for the same size
        // again would return true. After a false result the caller has to stop drawing or call
        // Release, as EndFrame does.
        width = w;
        height = h;
        if (!complete)
            Log::Error("[RenderSystem] the {0} x {1} {2} buffer is incomplete", w, h, what);
        return complete;
    }
};

}  // namespace

// Declaration order matters: `scene` and `painter` are constructed from `gpu`, and `painter` from
// `blur` too, so those come first and, as members are destroyed in reverse, outlive their users.
struct RenderSystem::Impl {
    GpuResources gpu;
    SceneRenderer scene{gpu};
    BlurPass blur;
    ImGuiRenderer imgui;
    UiPainter painter{gpu, blur};
    DebugLines debug;
    // Null until the GL version check has passed. The RenderSystem destructor destroys it; Impl
    // only holds the pointer.
    ImGuiContext* context = nullptr;
    Offscreen frame;
    /// The 3D view below the full render scale (released at full scale).
    Offscreen scene3d;
    bool ok = false;
};

RenderSystem::RenderSystem(World& world, int width, int height)
    : m_world(world),
      m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_impl(std::make_unique<Impl>()) {
    // The version reads as major × 10 + minor, so 3.3 is 33 and 4.6 is 46. An ES context is
    // refused whatever its number.
    const int version = epoxy_gl_version();
    if (version < 33 || epoxy_is_desktop_gl() == 0) {
        Log::Error("[RenderSystem] OpenGL 3.3 core is needed; the context offers {0}.{1}{2}",
                   version / 10, version % 10, epoxy_is_desktop_gl() ? "" : " ES");
        return;
    }
    m_impl->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_impl->context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "lantern";
    // Tells ImGui that draw commands may carry a vertex offset, which ImGuiRenderer passes on to
    // its draw call.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    std::string error;
    // The atlas has to be built before ImGuiRenderer uploads it. The chain stops at the first
    // failure, so `error` speaks of that step.
    if (!BuildUiFontAtlas(*io.Fonts, error) || !m_impl->imgui.Init(error) ||
        !m_impl->scene.Init(error) || !m_impl->blur.Init(error)) {
        Log::Error("[RenderSystem] {0}", error);
        return;
    }
    m_impl->ok = m_impl->frame.Resize(m_width, m_height, "frame");
    Log::Info("[RenderSystem] OpenGL {0} on {1}",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

RenderSystem::~RenderSystem() {
    if (m_impl->context) {
        ImGui::SetCurrentContext(m_impl->context);
        // The GL objects go first, while the ImGui context still knows the font texture.
        ImGuiContext* context = m_impl->context;
        // The context pointer was copied out above because this frees the Impl that holds it.
        m_impl.reset();
        ImGui::DestroyContext(context);
    }
}

RenderSystem* RenderSystem::Of(const World& world) { return world.GetSystem<RenderSystem>(); }

bool RenderSystem::Ok() const { return m_impl->ok; }

void RenderSystem::SetTargetSize(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void RenderSystem::SetRenderScale(float scale) {
    // NaN is handled apart because every comparison with it is false, so std::clamp would let it
    // through.
    m_renderScale = std::isnan(scale) ? 1.0f : std::clamp(scale, kMinRenderScale, 1.0f);
}

// Each side is rounded on its own: at scale 0.75, 1280 × 720 gives 960 × 540, and a width of 1281
// gives 961.
std::pair<int, int> RenderSystem::SceneSize() const {
    if (m_renderScale >= 1) return {m_width, m_height};
    auto scaled = [&](int size) {
        return std::max(static_cast<int>(std::lround(static_cast<float>(size) * m_renderScale)), 1);
    };
    return {scaled(m_width), scaled(m_height)};
}

// Makes this renderer's ImGui context current as a side effect, and needs the constructor to have
// got far enough to create it.
ImFontAtlas& RenderSystem::FontAtlas() const {
    ImGui::SetCurrentContext(m_impl->context);
    return *ImGui::GetIO().Fonts;
}

FrameImage RenderSystem::ReadFrame() const {
    FrameImage image;
    const Offscreen& frame = m_impl->frame;
    if (!m_impl->ok || !frame.framebuffer) return image;
    image.width = frame.width;
    image.height = frame.height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // GL returns the bottom row first and FrameImage starts at the top, so in a 720-row frame
    // output row 0 comes from row 719.
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    return image;
}

void RenderSystem::EndFrame(World& world) {
    if (!m_impl->ok) return;
    Impl& impl = *m_impl;
    m_stats = RenderStats{};
    // A failure here is final: nothing sets `ok` back to true, so later frames return at once.
    if (!impl.frame.Resize(m_width, m_height, "frame")) {
        impl.ok = false;
        return;
    }
    const GLuint frame = impl.frame.framebuffer;
    // Runs before anything is drawn, so GL objects of vanished data go before this frame looks up
    // its own.
    impl.gpu.Collect();

    // 3D: into the frame at full scale; else into the smaller target, stretched over the frame.
    impl.debug.Clear();
    if (m_debugSource) m_debugSource(impl.debug);
    const auto [sceneWidth, sceneHeight] = SceneSize();
    m_stats.sceneWidth = sceneWidth;
    m_stats.sceneHeight = sceneHeight;
    if (m_renderScale >= 1) {
        impl.scene3d.Release();
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        impl.scene.Render(world, m_width, m_height, 1, impl.debug, m_stats);
    } else if (impl.scene3d.Resize(sceneWidth, sceneHeight, "3D view")) {
        glBindFramebuffer(GL_FRAMEBUFFER, impl.scene3d.framebuffer);
        impl.scene.Render(world, sceneWidth, sceneHeight, m_renderScale, impl.debug, m_stats);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.scene3d.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
        // Only colour is copied: GL allows linear filtering in a blit for colour alone, and the UI
        // draws without a depth test.
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, m_width, m_height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    } else {
        // No smaller target on this driver: the full-size picture rather than none.
        impl.scene3d.Release();
        // Storing 1 keeps later frames from trying the failed target again until SetRenderScale
        // asks for a smaller scale.
        m_renderScale = 1;
        m_stats.sceneWidth = m_width;
        m_stats.sceneHeight = m_height;
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        impl.scene.Render(world, m_width, m_height, 1, impl.debug, m_stats);
    }

    // UI.
    ImGui::SetCurrentContext(impl.context);
    ImGuiIO& io = ImGui::GetIO();
    if (m_uiFrameStart) m_uiFrameStart();
    // Set after the hook, so these values replace a display size the window's back-end wrote
    // there: the UI is laid out in frame pixels.
    io.DisplaySize = ImVec2(static_cast<float>(m_width), static_cast<float>(m_height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui requires a positive time step, so a frame with no elapsed time passes a tiny one.
    io.DeltaTime = std::max(world.GetTime().UnscaledDeltaTime(), 1e-4f);
    ImGui::NewFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    impl.blur.BeginFrame(frame, m_width, m_height);
    // The game's UI goes into the background draw list, which ImGui draws beneath its windows, so
    // overlay windows appear on top of it.
    m_stats.uiGraphics =
        impl.painter.Paint(world, *ImGui::GetBackgroundDrawList(), *io.Fonts, m_width, m_height);
    if (m_overlay) m_overlay(world);
    ImGui::Render();
    // Bound again because the painter and the overlay hook have run since the frame was last
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    impl.imgui.Render(*ImGui::GetDrawData(), m_width, m_height);

    if (m_present) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace lantern
