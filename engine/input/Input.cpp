/*
 * Turns queued input events into the frame state that game code reads. The queue calls only
 * append; BeginFrame clears the last frame's edges and ended touches, then takes the queue and
 * runs it through Apply in order. Touch events and the left mouse button meet in ApplyTouch, which
 * updates the touch list and then tells the pointer listeners. The functions share one static
 * State that has no lock, so calls belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr int kButtons = 3;

// One shape for every kind of event: What decides which of the other fields Apply reads, and the
// rest are filler.
struct QueuedEvent {
    enum class Kind { Key, MouseMove, MouseButton, Touch, ReleaseAll } What;
    KeyCode Key = KeyCode::None;
    int Index = 0;  // button or finger id
    bool Down = false;
    PointerPhase Phase = PointerPhase::Down;
    glm::vec2 Position{0.0f};
};

// Held lasts from frame to frame, while the Down and Up sets are edges that BeginFrame clears. Bit
// 0 (KeyCode::None) stays unset.
struct State {
    std::bitset<kKeys> Held, Down, Up;
    std::array<bool, kButtons> ButtonHeld{}, ButtonDown{}, ButtonUp{};
    glm::vec2 Mouse{0.0f};
    std::vector<Touch> Touches;
    std::vector<QueuedEvent> Queue;
};

State& S() {
    static State state;
    return state;
}

// An out-of-range code, a negative one included, becomes 0, which callers treat as no key, so the
// bitsets are not indexed past their end.
size_t KeyIndex(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeys ? i : 0;
}

// The pointer goes stale as soon as Touches grows or shrinks, so ApplyTouch looks the touch up
// again after its down branch.
Touch* FindTouch(int id) {
    for (Touch& t : S().Touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void ApplyTouch(int id, PointerPhase phase, glm::vec2 position) {
    Touch* touch = FindTouch(id);
    if (phase == PointerPhase::Down) {
        // A second down for a held finger is a move: no pointer is pressed twice.
        if (touch && touch->phase != TouchPhase::Ended) {
            phase = PointerPhase::Move;
        } else {
            // An up and a new down in one frame: the ended entry goes first, so an id is listed
            // once and the new touch takes its place at the end.
            if (touch) std::erase_if(S().Touches, [id](const Touch& t) { return t.fingerId == id; });
            S().Touches.push_back({id, position, glm::vec2(0.0f), TouchPhase::Began});
        }
    }
    if (phase != PointerPhase::Down) {
        touch = FindTouch(id);
        if (!touch || touch->phase == TouchPhase::Ended) return;  // a move or up without a down
        // Moves within a frame add up: from x 100 to 110 and then 125 gives a delta of 25.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        // A touch that moves in its first frame stays Began, so readers don't miss the start. An
        // up does replace Began: a tap within one frame is listed only as Ended.
        if (phase == PointerPhase::Up)
            touch->phase = TouchPhase::Ended;
        else if (touch->phase != TouchPhase::Began)
            touch->phase = TouchPhase::Moved;
    }
    // Listeners run after the list is updated, and get the corrected phase: a repeated down
    // arrives as Move.
    Input::Pointer().Invoke(PointerEvent{id, position, phase});
}

void Apply(const QueuedEvent& e) {
    State& s = S();
    switch (e.What) {
        case QueuedEvent::Kind::Key: {
            const size_t i = KeyIndex(e.Key);
            if (i == 0) return;
            // Edges need a change of state, so a second down sets nothing. A press and release in
            // one frame set both edges and leave the key not held.
            if (e.Down && !s.Held[i]) s.Down[i] = true;
            if (!e.Down && s.Held[i]) s.Up[i] = true;
            s.Held[i] = e.Down;
            return;
        }
        case QueuedEvent::Kind::MouseMove:
            s.Mouse = e.Position;
            if (s.ButtonHeld[0]) ApplyTouch(Input::MouseTouchId, PointerPhase::Move, e.Position);
            return;
        case QueuedEvent::Kind::MouseButton: {
            if (e.Index < 0 || e.Index >= kButtons) return;
            const auto b = static_cast<size_t>(e.Index);
            s.Mouse = e.Position;
            // The position above is taken even when the button state doesn't change, but a
            // repeated down or up makes no edge and no touch event.
            if (e.Down == s.ButtonHeld[b]) return;
            (e.Down ? s.ButtonDown : s.ButtonUp)[b] = true;
            s.ButtonHeld[b] = e.Down;
            if (b == 0)
                ApplyTouch(Input::MouseTouchId, e.Down ? PointerPhase::Down : PointerPhase::Up, e.Position);
            return;
        }
        case QueuedEvent::Kind::Touch:
            ApplyTouch(e.Index, e.Phase, e.Position);
            return;
        case QueuedEvent::Kind::ReleaseAll:
            for (size_t i = 1; i < kKeys; ++i)
                if (s.Held[i]) s.Up[i] = true;
            s.Held.reset();
            // Going through Apply gives each button its up edge and, for the left one, ends the
            // mouse's touch before the loop over touches, which then skips it.
            for (int b = 0; b < kButtons; ++b)
                if (s.ButtonHeld[static_cast<size_t>(b)])
                    Apply(
                        {QueuedEvent::Kind::MouseButton, KeyCode::None, b, false, PointerPhase::Up, s.Mouse});
            // Walks a copy because ApplyTouch calls listeners, and code run there could change the
            // list.
            for (const Touch& t : std::vector<Touch>(s.Touches))
                if (t.phase != TouchPhase::Ended) ApplyTouch(t.fingerId, PointerPhase::Up, t.position);
            return;
    }
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const size_t i = KeyIndex(key);
    return i != 0 && S().Held[i];
}

bool Input::GetKeyDown(KeyCode key) {
    const size_t i = KeyIndex(key);
    return i != 0 && S().Down[i];
}

bool Input::GetKeyUp(KeyCode key) {
    const size_t i = KeyIndex(key);
    return i != 0 && S().Up[i];
}

bool Input::AnyKey() {
    return S().Held.any() ||
           std::any_of(S().ButtonHeld.begin(), S().ButtonHeld.end(), [](bool b) { return b; });
}

glm::vec2 Input::MousePosition() {
    return S().Mouse;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtons && S().ButtonHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtons && S().ButtonDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtons && S().ButtonUp[static_cast<size_t>(button)];
}

int Input::TouchCount() {
    return static_cast<int>(S().Touches.size());
}

// A bad index gives a default Touch, whose phase is Began, so check against TouchCount first.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) return {};
    return S().Touches[static_cast<size_t>(index)];
}

// This is the live list, not a snapshot: BeginFrame and Reset change it under the reference.
const std::vector<Touch>& Input::Touches() {
    return S().Touches;
}

void Input::QueueKey(KeyCode key, bool down) {
    S().Queue.push_back({QueuedEvent::Kind::Key, key, 0, down, PointerPhase::Down, {}});
}

void Input::QueueMouseMove(glm::vec2 position) {
    S().Queue.push_back(
        {QueuedEvent::Kind::MouseMove, KeyCode::None, 0, false, PointerPhase::Move, position});
}

void Input::QueueMouseButton(int button, bool down, glm::vec2 position) {
    S().Queue.push_back(
        {QueuedEvent::Kind::MouseButton, KeyCode::None, button, down, PointerPhase::Down, position});
}

void Input::QueueTouch(int fingerId, PointerPhase phase, glm::vec2 position) {
    S().Queue.push_back({QueuedEvent::Kind::Touch, KeyCode::None, fingerId, false, phase, position});
}

void Input::QueueReleaseAll() {
    S().Queue.push_back({QueuedEvent::Kind::ReleaseAll, KeyCode::None, 0, false, PointerPhase::Up, {}});
}

void Input::BeginFrame() {
    State& s = S();
    s.Down.reset();
    s.Up.reset();
    s.ButtonDown.fill(false);
    s.ButtonUp.fill(false);
    std::erase_if(s.Touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : s.Touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Events queued by a listener while applying wait for the next frame.
    const std::vector<QueuedEvent> queue = std::exchange(s.Queue, {});
    for (const QueuedEvent& e : queue) Apply(e);
}

// Drops state without up edges or pointer events, unlike QueueReleaseAll, so listeners are not
// told that a touch ended.
void Input::Reset() {
    State& s = S();
    s.Held.reset();
    s.Down.reset();
    s.Up.reset();
    s.ButtonHeld.fill(false);
    s.ButtonDown.fill(false);
    s.ButtonUp.fill(false);
    s.Mouse = glm::vec2(0.0f);
    s.Touches.clear();
    s.Queue.clear();
}

ListenerList<const PointerEvent&>& Input::Pointer() {
    static ListenerList<const PointerEvent&> listeners;
    return listeners;
}

}  // namespace engine
