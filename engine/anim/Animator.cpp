/*
 * Plays timed states one at a time, firing their events and posing bones from their key tracks.
 * Each update consumes at most one trigger, lets Advance move the clock through passes and
 * follow-on states, and then writes the pose of whichever state is current by then. Enter is the
 * one place that starts a state, and it resets the clock, the pass count and the event cursor
 * together. Event receivers run in the middle of Advance and may switch state, disable the
 * animator or destroy it, so Fire tells Advance whether it may go on.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Passes of a loop, or hand-overs to a next state, that one update plays out with their events.
// A longer stretch (a huge Speed, a tiny Length) skips its further passes at once, so an update
// never loops more than this; normal clips stay far below it.
constexpr int kMaxStepsPerUpdate = 64;

// Zero passes on purpose: Advance plays such a state as one that ends at once. NaN, infinity and
// negative lengths do not.
bool IsPlayableLength(float length) {
    return std::isfinite(length) && length >= 0.0f;
}

// Uses find, so asking for an unknown name returns the fallback without adding an entry to the
// map.
template <class Map, class V>
V Lookup(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

// Gives CurrentStateName something lasting to return by reference when there is no current state.
const std::string kNoName;

}  // namespace

float Animator::GetFloat(std::string_view name) const {
    return Lookup(_floats, name, 0.0f);
}
int Animator::GetInteger(std::string_view name) const {
    return Lookup(_ints, name, 0);
}
bool Animator::GetBool(std::string_view name) const {
    return Lookup(_bools, name, false);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return Lookup(_triggers, name, false);
}

// Reading a set trigger clears it, so one setting starts a state once.
bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = _triggers.find(name);
    if (it == _triggers.end() || !it->second) return false;
    it->second = false;
    return true;
}

// Restarts the state from time 0 even if it is already current. An unknown name leaves the current
// state running.
void Animator::Play(std::string_view stateName) {
    const int index = IndexOf(stateName);
    if (index < 0) {
        Log::Error("Animator on '{}': no state '{}'", Name(), stateName);
        return;
    }
    Enter(static_cast<std::size_t>(index));
}

const AnimatorState* Animator::CurrentState() const {
    return _current < States.size() ? &States[_current] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state ? state->Name : kNoName;
}

// Whole passes plus the fraction of the running one: two finished passes and 0.5 s into a 2 s clip
// give 2.25. A state without a usable length reads 0 until it has ended, then 1.
float Animator::NormalizedTime() const {
    const AnimatorState* state = CurrentState();
    if (!state) return 0.0f;
    if (!(state->Length > 0.0f) || !std::isfinite(state->Length)) return _ended ? 1.0f : 0.0f;
    return static_cast<float>(_passes) + _time / state->Length;
}

const AnimatorState* Animator::FindState(std::string_view stateName) const {
    const int index = IndexOf(stateName);
    return index < 0 ? nullptr : &States[static_cast<std::size_t>(index)];
}

// The first match wins, so a later state with a repeated name cannot be reached by name; Validate
// relies on this to find repeats.
int Animator::IndexOf(std::string_view stateName) const {
    for (std::size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == stateName) return static_cast<int>(i);
    return -1;
}

void Animator::Update() {
    UpdateBy(Time::DeltaTime());
}

void Animator::UpdateBy(float deltaTime) {
    if (States.empty()) return;
    // A trigger restarts its state even when it is the current one, so each attack plays in full.
    for (std::size_t i = 0; i < States.size(); ++i) {
        const std::string& trigger = States[i].Trigger;
        if (!trigger.empty() && ConsumeTrigger(trigger)) {
            Enter(i);
            // One trigger per update, the earliest in States order; others that are set stay set
            // for later updates.
            break;
        }
    }
    if (_current >= States.size()) Enter(0);
    if (!std::isfinite(Speed)) {
        ReportOnce("Speed",
                   fmt::format("Animator on '{}': Speed is not a finite number; it stands still", Name()));
        return;
    }
    // A negative Speed counts as 0, and the cap keeps an overflowing product finite. With dt at 0
    // no events fire, but the pose below is still written.
    const float dt = std::min(deltaTime * std::max(Speed, 0.0f), FLT_MAX);
    // An event's receiver may destroy the animator on the way.
    const ObjRef<Animator> self(this);
    if (dt > 0.0f) Advance(dt);
    if (!self) return;
    // The state is looked up again because Advance may have moved to another one, and a receiver
    // may have disabled the animator.
    if (const AnimatorState* state = CurrentState(); state && !state->Bones.empty() && IsActiveAndEnabled())
        WriteBones(*state, _time);
}

Transform* Animator::HipsTransform() const {
    if (HipsBone.empty() || !GetTransform()) return nullptr;
    return GetTransform()->Find(HipsBone);
}

// Poses the bones only: the current state, its clock and its events are untouched. `time` is in
// seconds and is not wrapped for looping states.
bool Animator::SampleState(std::string_view stateName, float time) {
    const AnimatorState* state = FindState(stateName);
    if (!state) return false;
    WriteBones(*state, time);
    return true;
}

void Animator::WriteBones(const AnimatorState& state, float time) {
    Transform* root = GetTransform();
    if (!root) return;
    for (const BoneTrack& track : state.Bones) {
        if (track.Keys.empty()) continue;
        Transform* bone = root->Find(track.Path);
        if (!bone) continue;
        // Keys are authored in time order; the first key at or after `time` closes the span.
        std::size_t next = 0;
        while (next < track.Keys.size() && track.Keys[next].Time < time) ++next;
        // Before the first key or past the last one the nearest key is held, with no
        // extrapolation.
        if (next == 0 || next == track.Keys.size()) {
            const BoneKey& key = track.Keys[next == 0 ? 0 : track.Keys.size() - 1];
            bone->SetLocalPosition(key.Position);
            bone->SetLocalRotation(key.Rotation);
            continue;
        }
        const BoneKey& a = track.Keys[next - 1];
        const BoneKey& b = track.Keys[next];
        const float span = b.Time - a.Time;
        // The search leaves a.Time < time <= b.Time. Keys at 0.5 and 1.5 sampled at 0.75 give t =
        // 0.25.
        const float t = span > 0.0f ? std::clamp((time - a.Time) / span, 0.0f, 1.0f) : 1.0f;
        bone->SetLocalPosition(glm::mix(a.Position, b.Position, t));
        bone->SetLocalRotation(glm::slerp(a.Rotation, b.Rotation, t));
    }
}

// The key, not the text, decides what counts as already reported, so a fault met on every update
// is logged once per animator.
void Animator::ReportOnce(const std::string& key, const std::string& text) {
    if (_reported.insert(key).second) Log::Error(text);
}

void Animator::Enter(std::size_t index) {
    _current = index;
    _time = 0.0f;
    _passes = 0;
    _ended = false;
    _nextEvent = 0;
    // Fire compares this count to notice that a receiver entered a state, even the same one again,
    // which the index alone would not show.
    ++_entries;
    const std::vector<AnimationEvent>& events = States[index].Events;
    // Sorts indices and leaves the authored list alone. Times 0.5, 0.1, 0.5 give the order 1, 0,
    // 2; the stable sort keeps events of equal time as authored.
    _eventOrder.resize(events.size());
    std::iota(_eventOrder.begin(), _eventOrder.end(), std::size_t{0});
    std::stable_sort(_eventOrder.begin(), _eventOrder.end(),
                     [&](std::size_t a, std::size_t b) { return events[a].Time < events[b].Time; });
}

// Walks the frame's stretch of time pass by pass and state by state, so that a long frame fires
// every event it crosses, in order. Events outside the clip count as at its nearer end. Past
// kMaxStepsPerUpdate passes a loop skips its whole passes by division, without their events, and
// lands where it would; past as many hand-overs the rest of the stretch is dropped.
void Animator::Advance(float dt) {
    // Measured from the start of the current pass. At 0.75 s into a 1 s loop, a dt of 0.5 gives
    // 1.25; the pass finishes and 0.25 is left for the next.
    float target = std::min(_time + dt, FLT_MAX);
    int steps = 0;
    while (!_ended && _current < States.size()) {
        const AnimatorState& state = States[_current];
        if (!IsPlayableLength(state.Length)) {
            ReportOnce(
                "Length:" + state.Name,
                fmt::format("Animator on '{}': state '{}' has a Length that is not a number of seconds; "
                            "it stands still",
                            Name(), state.Name));
            return;
        }
        const float length = state.Length;
        const float reach = std::min(target, length);
        while (_nextEvent < _eventOrder.size()) {
            const AnimationEvent& event = state.Events[_eventOrder[_nextEvent]];
            const float at = std::clamp(event.Time, 0.0f, length);
            if (at > reach) break;
            // The cursor and the clock move before the call, so an event that interrupts the walk
            // is not fired again when it resumes, and receivers see a time no earlier than the
            // event's.
            ++_nextEvent;
            _time = std::max(_time, at);
            // No member may be touched after a false result, since the animator may be gone. The
            // rest of the stretch is dropped.
            if (!Fire(event.Function)) return;
        }
        // A target exactly at the end finishes the pass; a loop then goes round with 0 left and
        // fires its events at time 0 in this same update.
        if (target < length) {
            _time = target;
            return;
        }
        if (state.Loop && length > 0.0f) {
            ++_passes;
            _time = 0.0f;
            _nextEvent = 0;
            target -= length;
            // With a length of 0.5 and 10.25 left after the 64th pass, 20 passes are added at once
            // and 0.25 remains to be played normally.
            if (++steps >= kMaxStepsPerUpdate && target >= length) {
                _passes += std::floor(static_cast<double>(target) / length);
                target = std::fmod(target, length);
            }
            continue;
        }
        _time = length;
        // Keeps later updates out of the loop, so the state holds its end time until something is
        // entered, and a bad Next is logged once per entry.
        _ended = true;
        if (state.Next.empty()) return;
        const int next = IndexOf(state.Next);
        if (next < 0) {
            Log::Error("Animator on '{}': no state '{}'", Name(), state.Next);
            return;
        }
        // A state without length takes the rest of the frame, so a ring of them cannot spin.
        const bool instant = length <= 0.0f;
        // Time left over carries into the next state: a target of 1.25 in a 1 s clip starts the
        // next one with 0.25 to play.
        target -= length;
        Enter(static_cast<std::size_t>(next));
        if (instant || ++steps >= kMaxStepsPerUpdate) return;
    }
}

// Returns true only if the caller may continue: the animator still exists, no state was entered
// meanwhile and it is still active and enabled.
bool Animator::Fire(const std::string& function) {
    const ObjRef<Animator> self(this);
    const std::uint64_t entries = _entries;
    const std::string name = function;  // the receivers may replace what `function` lives in
    // Held as references that can expire, because one receiver may destroy another before its
    // turn.
    std::vector<ObjRef<IAnimationEventReceiver>> receivers;
    for (IAnimationEventReceiver* receiver : GetComponents<IAnimationEventReceiver>())
        receivers.emplace_back(receiver);
    bool taken = false;
    // The call stands left of the `||`, so every receiver hears the event even after one has taken
    // it.
    for (const ObjRef<IAnimationEventReceiver>& receiver : receivers)
        if (IAnimationEventReceiver* r = receiver.Get()) taken = r->OnAnimationEvent(name) || taken;
    if (!self) return false;
    if (!taken && _unheard.insert(name).second)
        Log::Error("Animator on '{}': no receiver for the animation event '{}'", Name(), name);
    return _entries == entries && IsActiveAndEnabled();
}

// Logs every problem it finds before returning false. It is stricter than playback: a Length of 0
// fails here, though Advance can play it.
bool Animator::Validate(std::string_view prefix) const {
    bool ok = true;
    auto problem = [&](const std::string& text) {
        Log::Error("{}: {}", prefix, text);
        ok = false;
    };
    if (!std::isfinite(Speed)) problem("Speed is not a finite number");
    for (std::size_t i = 0; i < States.size(); ++i) {
        const AnimatorState& state = States[i];
        const std::string where = fmt::format("States[{}]", i);
        if (state.Name.empty())
            problem(where + " has no Name");
        else if (IndexOf(state.Name) != static_cast<int>(i))
            problem(where + " repeats the name '" + state.Name + "'");
        if (!std::isfinite(state.Length))
            problem(where + " has a Length that is not a finite number");
        else if (state.Loop && state.Length <= 0.0f)
            problem(where + " loops but has no Length");
        else if (state.Length <= 0.0f)
            problem(where + " has a Length of 0 or less");
        if (!state.Next.empty() && IndexOf(state.Next) < 0)
            problem(where + " Next names no state: '" + state.Next + "'");
        for (std::size_t e = 0; e < state.Events.size(); ++e) {
            const AnimationEvent& event = state.Events[e];
            const std::string at = fmt::format("{}.Events[{}]", where, e);
            if (event.Function.empty()) problem(at + " has no Function");
            // Written as a negated range test so that a NaN time, which fails every comparison, is
            // reported too.
            if (!(event.Time >= 0.0f && event.Time <= state.Length))
                problem(at + " Time lies outside the clip");
        }
    }
    return ok;
}

}  // namespace engine
