/*
 * Drains SDL's event queue and turns each event into a queued Input call or a change to the
 * application or screen. Key, mouse and finger events only queue, and take effect at the next
 * BeginFrame; quit, focus, pause and resize act at once, while polling. Positions are converted to
 * screen pixels with the origin at the bottom left before they are queued.
 */
#include "engine/input/SdlInputBackend.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Letters, 1 to 9 and F1 to F12 are runs in the same order in both enums, so an offset maps them:
// the third letter's scancode is A + 2 and gives KeyCode::C. Reordering those runs in KeyCode
// would break this. Scancodes name physical positions, so W is the same place on any layout.
KeyCode KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    // 0 is listed here because SDL puts it after 9, outside the run from 1.
    static const std::unordered_map<int, KeyCode> table{
        {SDL_SCANCODE_0, KeyCode::Alpha0},          {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_RETURN, KeyCode::Return},     {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_TAB, KeyCode::Tab},           {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDL_SCANCODE_DELETE, KeyCode::Delete},     {SDL_SCANCODE_INSERT, KeyCode::Insert},
        {SDL_SCANCODE_HOME, KeyCode::Home},         {SDL_SCANCODE_END, KeyCode::End},
        {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},     {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},        {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},  {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_LALT, KeyCode::LeftAlt},      {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    };
    const auto it = table.find(code);
    // Unlisted keys become None, which is still queued but dropped when Input applies it.
    return it == table.end() ? KeyCode::None : it->second;
}

// The results are Input's button numbers, which differ from SDL's order; -1 marks a button that
// Handle ignores.
int MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlInputBackend::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void SdlInputBackend::Handle(const SDL_Event& event) {
    // Mouse events come in window units, which can differ from screen pixels. Without a window the
    // screen's own size is used, so the scaling cancels out. The clamp to 1 keeps toScreen from
    // dividing by zero.
    int ww = Screen::Width(), wh = Screen::Height();
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    ww = ww > 0 ? ww : 1;
    wh = wh > 0 ? wh : 1;
    // Window coordinates run down from the top; the screen's pixels run up from the bottom.
    const auto toScreen = [&](float x, float y) {
        // With an 800x600 window and a 1600x1200 screen, (200, 150) becomes (400, 900): 200 * 1600
        // / 800 and (600 - 150) * 1200 / 600.
        return glm::vec2(
            x * static_cast<float>(Screen::Width()) / static_cast<float>(ww),
            (static_cast<float>(wh) - y) * static_cast<float>(Screen::Height()) / static_cast<float>(wh));
    };
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is not a new press. Input ignores a down for a held key, but after a
            // release-all a repeat would look like a fresh one.
            if (event.key.repeat == 0)
                Input::QueueKey(KeyOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touches
            Input::QueueMouseMove(
                toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports fingers as mouse buttons; letting those through would make one tap
            // both a finger touch and touch 0.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButtonOf(event.button.button);
            if (button >= 0)
                Input::QueueMouseButton(
                    button, event.type == SDL_MOUSEBUTTONDOWN,
                    toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids are large and arbitrary; the game sees small ones from 1 (0 is the mouse).
            static std::unordered_map<SDL_FingerID, int> ids;
            auto it = ids.find(event.tfinger.fingerId);
            if (it == ids.end()) {
                // One above the highest id in use, not the lowest free one: with 1 and 2 down,
                // lifting 1 and adding a finger gives 3. Once all are up, numbering starts at 1
                // again.
                int next = 1;
                for (const auto& [finger, id] : ids) next = std::max(next, id + 1);
                it = ids.emplace(event.tfinger.fingerId, next).first;
            }
            // Finger positions are fractions of the window from its top left, so they need no
            // window size: y 0.25 on a 1200 pixel high screen is 900.
            const glm::vec2 position{event.tfinger.x * static_cast<float>(Screen::Width()),
                                     (1.0f - event.tfinger.y) * static_cast<float>(Screen::Height())};
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            Input::QueueTouch(it->second, phase, position);
            // The small id is freed only after the up is queued, since the queue call reads it
            // through the iterator.
            if (phase == PointerPhase::Up) ids.erase(it);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!Application::IsFocused()) Application::SimulateFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys let go while another window has focus may not be reported here, and
                    // would otherwise stay held.
                    Input::QueueReleaseAll();
                    if (Application::IsFocused()) Application::SimulateFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    if (!Application::IsPaused()) Application::SimulatePause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // Shown also arrives for windows that were not minimised; the flag keeps such
                    // an event from ending a pause that has another cause.
                    if (_minimised && Application::IsPaused()) Application::SimulatePause(false);
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // The resolution share set at start-up stays: same share of the new size.
                    int dw = 0, dh = 0;
                    if (_window) SDL_GL_GetDrawableSize(_window, &dw, &dh);
                    // A size of zero has no useful resolution, so the current one and the stored
                    // width are kept.
                    if (dw <= 0 || dh <= 0) break;
                    // A screen 800 wide on a 1600 wide drawable is a share of 0.5, so a new size
                    // of 2000x1000 gives 1000x500. It must be worked out before the stored width
                    // is replaced.
                    const float share =
                        _drawableWidth > 0 ? static_cast<float>(Screen::Width()) / _drawableWidth : 1.0f;
                    _drawableWidth = dw;
                    // The lower bound of 1 keeps a small share of a tiny window from rounding to a
                    // zero-sized screen.
                    Screen::SetResolution(std::max(1, static_cast<int>(std::lround(dw * share))),
                                          std::max(1, static_cast<int>(std::lround(dh * share))),
                                          Screen::FullScreen());
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
