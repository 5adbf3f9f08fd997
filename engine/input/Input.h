#pragma once
/// The frame's input as game code reads it: keys held, gone down or up this frame; the mouse; touch
/// points, where a held left mouse button counts as touch 0 (so the desktop plays like a phone).
/// Back ends queue events at any time; the loop's platform-event step applies them once per
/// frame (BeginFrame), which also tells pointer listeners (the UI) of every touch that begins,
/// moves or ends.
#include "engine/input/KeyCode.h"
#include "engine/scene/ListenerList.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       ///< screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  ///< since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerPhase { Down, Move, Up };

/// One pointer event for the UI: id (the touch's finger id), position in screen pixels with the
/// origin bottom-left, and down, move or up.
struct PointerEvent {
    int Id = 0;
    glm::vec2 Position{0.0f};
    PointerPhase Phase = PointerPhase::Down;
};

class Input {
public:
    /// Finger id of the touch the mouse makes.
    static constexpr int MouseTouchId = 0;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();

    /// Screen pixels, origin bottom-left.
    static glm::vec2 MousePosition();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int TouchCount();
    /// Touches in the order they began; an ended touch is listed in its last frame.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    // Back ends queue; BeginFrame applies.
    static void QueueKey(KeyCode key, bool down);
    static void QueueMouseMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool down, glm::vec2 position);
    /// A touch from a touch screen or a script: `fingerId` must not be MouseTouchId.
    static void QueueTouch(int fingerId, PointerPhase phase, glm::vec2 position);
    /// Lets go of everything held (focus lost): up edges next frame.
    static void QueueReleaseAll();

    /// Starts a frame: yesterday's edges end, queued events apply in order.
    static void BeginFrame();
    /// Back to nothing held and nothing queued; listeners stay.
    static void Reset();

    /// The UI's pointer entry point listens here.
    static ListenerList<const PointerEvent&>& Pointer();
};

}  // namespace engine
