#pragma once
// The game's window: SDL2 video, one window and its OpenGL 3.3 core context, current on the
// calling thread for the window's life. With SDL_VIDEODRIVER=offscreen (no X server) SDL gives a
// real context through EGL; the window is then never shown. Only one window may exist at a
// time: it owns SDL's video subsystem.

#include <string>
#include <utility>

struct SDL_Window;

namespace lantern {

struct WindowSettings {
    std::string title = "Stillhouse";
    int width = 1280;  ///< pixels
    int height = 720;
    bool hidden = false;      ///< never shown (screenshots, tests)
    bool fullscreen = false;  ///< the desktop's resolution, borderless
    bool vsync = true;        ///< swaps wait for the display (where the driver allows)
};

class SdlWindow {
public:
    /// Opens the window; check Ok(), and Error() for why not.
    explicit SdlWindow(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Ok() const { return m_context != nullptr; }
    /// Why the window or its context could not be made ("" when Ok).
    const std::string& Error() const { return m_error; }

    SDL_Window* Handle() const { return m_window; }
    /// The SDL_GLContext.
    void* GlContext() const { return m_context; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    /// The drawable's size in pixels.
    std::pair<int, int> DrawableSize() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    /// Sets the swap interval (1 waits for the display, 0 does not); false if refused.
    bool SetVsync(bool vsync);
    /// Shows the finished frame.
    void Swap();

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ownsVideo = false;
    bool m_ownsPads = false;
    std::string m_error;
};

/// Whether a window can be shown here: a display is named (DISPLAY or WAYLAND_DISPLAY) and the
/// video driver is not forced to one that shows nothing ("offscreen", "dummy").
bool HasDisplay();

}  // namespace lantern
