/*
 * Builds SDL video, one window and its OpenGL context step by step in the constructor, and
 * releases them in reverse in the destructor. A required step that fails stores its reason in
 * m_error and returns early, so the object still exists and a null context marks the failure.
 * Size, fullscreen and swap calls test the window pointer first, so they do nothing, or report
 * zero, when no window was made.
 */
#include <epoxy/gl.h>

#include "engine/app/sdl_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace lantern {

namespace {
/// Once a window has opened, SDL video and the GL library stay loaded for the rest of the
/// process (one reference more than the windows hold): Mesa's drivers leave memory behind each
/// time they are unloaded, and test programs open many windows one after another.
void KeepVideoLoaded() {
    // The static initialiser runs once per process, so later windows take no further references,
    // and a failed attempt is not repeated.
    static const bool kept =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kept;
}
}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("SDL video cannot start: ") + SDL_GetError();
        return;
    }
    // Set only after the subsystem started, so the destructor gives back exactly the reference
    // taken here.
    m_ownsVideo = true;
    KeepVideoLoaded();
    // Game pads are optional: a machine without them (or without udev) still plays.
    m_ownsPads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // SDL reads these attributes while it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Hidden wins over fullscreen.
    if (settings.fullscreen && !settings.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!m_window) {
        m_error = std::string("the window cannot be created: ") + SDL_GetError();
        return;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        m_error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    // epoxy_gl_version() gives major times ten plus minor, so 3.3 reads as 33; it queries the
    // current context, hence the order of the two tests.
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0 || epoxy_gl_version() < 33) {
        m_error = "the OpenGL context does not offer version 3.3";
        SDL_GL_DeleteContext(m_context);
        // Null makes Ok() false and keeps the destructor from deleting the context a second time.
        m_context = nullptr;
        return;
    }
    SetVsync(settings.vsync);
}

SdlWindow::~SdlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_ownsPads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::pair<int, int> SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

bool SdlWindow::IsFullscreen() const {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test recognises the
    // mode SetFullscreen sets.
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (m_window) SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::SetVsync(bool vsync) { return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0; }

void SdlWindow::Swap() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

}  // namespace lantern
