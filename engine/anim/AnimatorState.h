#pragma once
/// The content side of an animator: its states, each standing for one clip with its length and
/// the animation events placed along it.
#include <string>
#include <vector>

namespace engine {

/// Calls the operation `Function` on the animator's object when the state's time reaches `Time`.
struct AnimationEvent {
    float Time = 0.0f;  ///< seconds from the start of the clip
    std::string Function;

    template <class V>
    void Visit(V& v) {
        v("Time", Time);
        v("Function", Function);
    }
};

struct AnimatorState {
    std::string Name;
    float Length = 1.0f;  ///< seconds of the clip at speed 1
    bool Loop = false;
    /// The trigger parameter that enters this state from any other (or restarts it); empty: none.
    std::string Trigger;
    /// The state entered when a non-looping state reaches its end; empty: it stays at its end.
    std::string Next;
    std::vector<AnimationEvent> Events;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Length", Length);
        v("Loop", Loop);
        v("Trigger", Trigger);
        v("Next", Next);
        v("Events", Events);
    }
};

}  // namespace engine
