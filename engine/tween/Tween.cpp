/*
 * Runs timed value changes and delayed calls, advanced by Tick. The factory methods put a shared
 * state into the engine's list and return a handle with a weak reference, so handle calls do
 * nothing once the state is gone. Tick uses up the delay, runs the start call, adds to the elapsed
 * time and lets Evaluate apply the value; Finish then runs the completion call. Ending a tween
 * sets Dead, and Tick removes dead states after its loop, so callbacks may add or kill tweens
 * while it runs.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <optional>

namespace engine {

struct TweenState {
    float Duration = 0.0f;
    float DelayLeft = 0.0f;
    double Elapsed = 0.0;
    int Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool IgnoreTimeScale = false;
    Ease EaseKind = Ease::Linear;
    std::optional<AnimationCurve> Curve;
    ObjectId Target;
    int64_t CreatedFrame = 0;
    bool Started = false;
    bool Dead = false;
    std::function<void(float)> Apply;
    std::function<void()> OnStart;
    std::function<void()> OnComplete;

    // A tween without a target is never gone; one whose target has left the object table ends
    // without its completion call.
    bool TargetGone() const { return !Target.IsNull() && !ObjectTable::Instance().Get(Target); }
    float Eased(float p) const { return Curve ? Curve->Evaluate(p) : EaseValue(EaseKind, p); }

    // Applies the value at the current elapsed time; true when the last run has ended.
    bool Evaluate() {
        // These stand for a zero duration: the end value in a single evaluation, whatever Loops
        // says.
        float p = 1.0f;
        bool finished = true;
        if (Duration > 0.0f) {
            const double total = Loops < 0 ? INFINITY : static_cast<double>(Loops) * Duration;
            int run = 0;
            if (Elapsed >= total) {
                run = Loops - 1;
            } else {
                finished = false;
                // With Duration 2 and Elapsed 3.5, run is 1 and p is 0.75; Yoyo turns odd runs
                // round, giving 0.25.
                run = static_cast<int>(std::floor(Elapsed / Duration));
                p = static_cast<float>((Elapsed - run * static_cast<double>(Duration)) / Duration);
            }
            if (Loop == LoopType::Yoyo && run % 2 == 1) p = 1.0f - p;
        }
        if (Apply) Apply(Eased(p));
        return finished;
    }
    void Finish() {
        // Set before the call, so a Kill from inside it returns early.
        Dead = true;
        // Moved out first: the call may start new tweens or kill this one again.
        if (std::function<void()> done = std::move(OnComplete)) done();
    }
};

namespace {
// A component stands for its game object, so tweens set on either are found through either.
ObjectId TargetIdOf(const Object* target) {
    if (!target) return {};
    if (const auto* component = dynamic_cast<const Component*>(target))
        if (const GameObject* owner = component->GetGameObject()) return owner->Id();
    return target->Id();
}
}  // namespace

// ---- handle ----

Tween& Tween::SetEase(Ease ease) {
    if (auto s = _state.lock()) {
        s->EaseKind = ease;
        s->Curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto s = _state.lock()) s->Curve = curve;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = _state.lock()) {
        s->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->Loop = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = _state.lock(); s && !s->Started) s->DelayLeft = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto s = _state.lock()) s->IgnoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (auto s = _state.lock()) s->Target = TargetIdOf(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> onComplete) {
    if (auto s = _state.lock()) s->OnComplete = std::move(onComplete);
    return *this;
}

bool Tween::IsActive() const {
    auto s = _state.lock();
    return s && !s->Dead && !s->TargetGone();
}

void Tween::Kill(bool complete) {
    auto s = _state.lock();
    if (!s || s->Dead) return;
    if (!complete || s->TargetGone()) {
        s->Dead = true;
        return;
    }
    // An endless tween has no last run, so it completes at the end of a single one; Loops becomes
    // 1 because Evaluate would otherwise see an infinite total.
    s->Elapsed = s->Loops < 0 ? s->Duration : static_cast<double>(s->Loops) * s->Duration;
    if (s->Loops < 0) s->Loops = 1;
    s->Evaluate();
    s->Finish();
}

// ---- engine ----

TweenEngine& TweenEngine::Main() {
    static TweenEngine engine;
    return engine;
}

Tween TweenEngine::Add(std::shared_ptr<TweenState> state) {
    state->CreatedFrame = Time::FrameCount();
    Tween handle{std::weak_ptr<TweenState>(state)};
    _tweens.push_back(std::move(state));
    return handle;
}

Tween TweenEngine::Value(float from, float to, float duration, std::function<void(float)> setter) {
    return Progress(duration,
                    [from, to, setter = std::move(setter)](float e) { setter(from + (to - from) * e); });
}

Tween TweenEngine::Progress(float duration, std::function<void(float)> apply, std::function<void()> onStart) {
    auto state = std::make_shared<TweenState>();
    state->Duration = duration;
    state->Apply = std::move(apply);
    state->OnStart = std::move(onStart);
    return Add(std::move(state));
}

// With no duration and no setter, the first evaluation after the delay finishes the tween and
// makes the call. Even without a delay that happens in a later frame's Tick. The call is stored as
// the completion call, so setting OnComplete on the handle replaces it.
Tween TweenEngine::DelayedCall(float delay, std::function<void()> call) {
    auto state = std::make_shared<TweenState>();
    state->DelayLeft = delay > 0.0f ? delay : 0.0f;
    state->OnComplete = std::move(call);
    return Add(std::move(state));
}

int TweenEngine::Kill(const Object* target, bool complete) {
    const ObjectId id = TargetIdOf(target);
    if (id.IsNull()) return 0;
    int killed = 0;
    // By index: a completion call may add tweens.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        std::shared_ptr<TweenState> s = _tweens[i];
        if (s->Dead || s->Target != id) continue;
        Tween(std::weak_ptr<TweenState>(s)).Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::CountOf(const Object* target) const {
    const ObjectId id = TargetIdOf(target);
    int count = 0;
    for (const auto& s : _tweens)
        if (!s->Dead && !id.IsNull() && s->Target == id && !s->TargetGone()) ++count;
    return count;
}

size_t TweenEngine::ActiveCount() const {
    size_t count = 0;
    for (const auto& s : _tweens)
        if (!s->Dead && !s->TargetGone()) ++count;
    return count;
}

void TweenEngine::Tick() {
    const int64_t frame = Time::FrameCount();
    const size_t count = _tweens.size();
    // Tweens added during the loop lie past `count` and wait for the next Tick; the second test
    // covers a callback that calls Clear.
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        std::shared_ptr<TweenState> s = _tweens[i];  // held: callbacks may add tweens
        if (s->Dead) continue;
        if (s->TargetGone()) {
            s->Dead = true;
            continue;
        }
        // A new tween first advances in a later frame, whether it was made before or during this
        // Tick.
        if (s->CreatedFrame == frame) continue;
        double dt = s->IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (s->DelayLeft > 0.0f) {
            s->DelayLeft -= static_cast<float>(dt);
            if (s->DelayLeft > 0.0f) continue;
            // Time beyond the delay counts toward the tween: 0.05 left and a dt of 0.08 give it
            // 0.03 to run.
            dt = -s->DelayLeft;
            s->DelayLeft = 0.0f;
        }
        if (!s->Started) {
            s->Started = true;
            if (s->OnStart) s->OnStart();
            if (s->Dead) continue;
        }
        s->Elapsed += dt;
        // The setter may have killed the tween, and the completion call must then not run.
        if (s->Evaluate() && !s->Dead) s->Finish();
    }
    std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& s) { return s->Dead; });
}

void TweenEngine::Clear() {
    // Tick may be holding one of these states when a callback clears the list; Dead stops it from
    // going on with that tween.
    for (auto& s : _tweens) s->Dead = true;
    _tweens.clear();
}

}  // namespace engine
