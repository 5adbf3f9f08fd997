#pragma once
/// SDL2 events into the frame's input and the application: keys (by physical position), the mouse
/// (window coordinates mapped onto the screen's pixels, origin bottom-left), touch fingers; focus
/// changes as application focus, minimise and restore as pause, the close button as quit, and a
/// resize keeps the screen's resolution share.
#include "engine/input/InputDriver.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputBackend : public IInputBackend {
public:
    /// `drawableWidth` is the window's drawable width the screen's resolution was set for.
    SdlInputBackend(SDL_Window* window, int drawableWidth) : _window(window), _drawableWidth(drawableWidth) {}
    void Poll() override;
    /// One event (Poll's work); public for the tests that make SDL events by hand.
    void Handle(const SDL_Event& event);

private:
    SDL_Window* _window;
    int _drawableWidth;
    bool _minimised = false;
};

}  // namespace engine
