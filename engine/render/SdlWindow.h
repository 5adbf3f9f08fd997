#pragma once
/// The game's window with an OpenGL 3.3 core context, through SDL2. Creating it fails softly (null
/// and the reason) when there is no video device or no GL, so the program can go headless.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    struct Options {
        std::string Title = "sandbox";
        int Width = 1280;
        int Height = 720;
        bool Hidden = false;  ///< for screenshots and tests
        bool VSync = false;   ///< the frame limiter paces the loop
    };

    /// The window, or null with the reason in `error`.
    static std::unique_ptr<SdlWindow> Create(const Options& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Size of the drawable area in pixels.
    int DrawableWidth() const;
    int DrawableHeight() const;
    /// Size of the window in its own (event) coordinates.
    int WindowWidth() const;
    int WindowHeight() const;
    void Swap();
    SDL_Window* Handle() const { return _window; }
    /// "GL_RENDERER" of the context (for the start-up log line).
    std::string RendererName() const;

private:
    SdlWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ownsVideo = false;
};

}  // namespace engine
