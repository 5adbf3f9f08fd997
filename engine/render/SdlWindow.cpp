/*
 * Acquires the video subsystem, a window and an OpenGL 3.3 core context in that order, since each
 * needs the one before. When a step of Create fails, the half-built object is destroyed on return,
 * and the destructor releases just what had been obtained. The size, swap and name methods then
 * work on the handles a successful Create left.
 */
#include <epoxy/gl.h>

#include "engine/render/SdlWindow.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Create(const Options& options, std::string* error) {
    auto fail = [&](std::string reason) -> std::unique_ptr<SdlWindow> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video device: ") + SDL_GetError());
    // Set only once the init has succeeded, so that a failed start does not quit a subsystem this
    // object never took.
    window->_ownsVideo = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.Width, options.Height, flags);
    if (!window->_window) return fail(std::string("no window: ") + SDL_GetError());
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) return fail(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(window->_window, static_cast<SDL_GLContext>(window->_context)) != 0)
        return fail(std::string("the OpenGL context cannot be made current: ") + SDL_GetError());
    // epoxy reports major times ten plus minor, so 33 means 3.3; it asks the context made current
    // above.
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
    SDL_GL_SetSwapInterval(options.VSync ? 1 : 0);
    return window;
}

SdlWindow::~SdlWindow() {
    // Reverse order of creation: the context goes before its window, and the video subsystem last.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

int SdlWindow::WindowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}

int SdlWindow::WindowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(_window);
}

std::string SdlWindow::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
