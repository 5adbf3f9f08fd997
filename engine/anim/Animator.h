#pragma once
/// The animation controller stand-in: named float, int, bool and trigger parameters that game code
/// sets and reads, and a list of states from content, one current at a time. Each update the
/// current state's time advances by the scaled frame time times `Speed`; the animation events it
/// passes call into the components of the animator's own object (IAnimationEventReceiver). A
/// disabled animator stands still.
#include "engine/anim/AnimatorState.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    /// Content data, fixed while the animator plays. The first state is the one entered by the
    /// first update, unless Play or a trigger chose one before.
    std::vector<AnimatorState> States;
    float Speed = 1.0f;  ///< 0 holds the animation; negative counts as 0; not finite: holds (one line)
    /// Path below the animator's object of the humanoid rig's hips; empty for a rig without one.
    std::string HipsBone;

    template <class V>
    void Visit(V& v) {
        v("States", States);
        v("Speed", Speed);
        v("HipsBone", HipsBone);
    }

    void SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { _ints[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { _bools[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    /// A trigger stays set until something consumes or resets it. The next update consumes it
    /// when a state names it, entering that state.
    void SetTrigger(std::string_view name) { _triggers[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { _triggers[std::string(name)] = false; }
    bool IsTriggerSet(std::string_view name) const;
    /// Reads and clears a trigger, as a state machine taking the transition would.
    bool ConsumeTrigger(std::string_view name);

    /// Enters the named state from its start (also when it is the current one). An unknown name
    /// is one error line and changes nothing.
    void Play(std::string_view stateName);
    /// The current state; null before the first state is entered or when there are no states.
    const AnimatorState* CurrentState() const;
    /// The current state's name, or empty.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    /// Progress through the current state: 0 at entry, 1 at the end of a non-looping one (where it
    /// stays); a looping state counts finished passes in the whole part. 0 without a state.
    float NormalizedTime() const;
    /// The first state with this name, or null.
    const AnimatorState* FindState(std::string_view stateName) const;

    /// The humanoid hips bone (HipsBone below the animator's object); null when unset or not found.
    Transform* HipsTransform() const;
    /// Writes the named state's bone poses at `time` seconds onto the bones, without entering the
    /// state or advancing anything; false (and nothing written) when there is no such state.
    bool SampleState(std::string_view stateName, float time);

    /// Content check: unnamed or repeated states, a Length that is not a positive number of
    /// seconds, a Speed that is not finite, an unknown next state, events without a function or
    /// outside their clip.
    bool Validate(std::string_view prefix) const override;

    void Update() override;
    /// One update as above by `deltaTime` seconds instead of the scaled frame time (times Speed):
    /// what a caller uses that runs the animator on its own clock, such as real time.
    void UpdateBy(float deltaTime);

private:
    void Enter(std::size_t index);
    /// Writes a state's bone poses at a time of its clip; a bone whose path finds nothing is skipped.
    void WriteBones(const AnimatorState& state, float time);
    void Advance(float dt);
    /// One error line the first time this animator meets a content problem it plays around.
    void ReportOnce(const std::string& key, const std::string& text);
    /// Calls every receiver; false when the update must stop (a receiver changed the state,
    /// switched the animator off or destroyed it).
    bool Fire(const std::string& function);
    int IndexOf(std::string_view stateName) const;

    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, bool, std::less<>> _triggers;

    static constexpr std::size_t kNoState = static_cast<std::size_t>(-1);
    std::size_t _current = kNoState;
    float _time = 0.0f;                            // seconds into the current pass
    double _passes = 0.0;                          // finished passes of a looping state (may be huge)
    bool _ended = false;                           // a non-looping state that reached its end and stays
    std::vector<std::size_t> _eventOrder;          // the current state's events, by time
    std::size_t _nextEvent = 0;                    // first entry of _eventOrder not yet fired this pass
    std::uint64_t _entries = 0;                    // counts state entries, so a change mid-update is seen
    std::set<std::string, std::less<>> _unheard;   // event names already logged as untaken
    std::set<std::string, std::less<>> _reported;  // content problems already logged
};

}  // namespace engine
