#pragma once
/// Tweens: a value driven from a start to an end over a duration, with an easing or a keyed
/// curve, loops, a delay and a completion call. The engine loop advances them once a frame in
/// its tween phase (after routines); a tween advances by the frame time of every frame after the
/// one it was made in, on scaled time unless it ignores the time scale. A tween may name a
/// target scene object: cancelling by target stops every tween of that object, and a tween whose
/// target is gone stops without its completion call.
///
///     TweenEngine::Main().Value(0, 1, 0.5f, [](float v) { ... }).SetEase(Ease::OutQuad);
///     Tweens::LocalMove(*transform, {0, 10, 0}, 0.25f).SetIgnoreTimeScale(true);
///     TweenEngine::Main().Kill(gameObject);
#include "engine/content/AnimationCurve.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopType { Restart, Yoyo };

struct TweenState;

/// A handle to a started tween; safe to keep after the tween ended (it then does nothing).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}

    Tween& SetEase(Ease ease);
    /// Eases by a keyed curve over 0..1 instead of an easing function.
    Tween& SetEase(const AnimationCurve& curve);
    /// `loops` runs in all (-1: for ever); Yoyo plays every second run backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Waits this many seconds (on the tween's own clock) before it starts.
    Tween& SetDelay(float seconds);
    /// Advances on unscaled time: goes on while the time scale is 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// The scene object the tween belongs to (a component stands for its object).
    Tween& SetTarget(const Object* target);
    Tween& OnComplete(std::function<void()> onComplete);

    bool IsActive() const;
    /// Stops it; with `complete` it first jumps to its end and makes its completion call.
    void Kill(bool complete = false);

private:
    std::weak_ptr<TweenState> _state;
};

class TweenEngine {
public:
    /// The engine that the engine loop ticks.
    static TweenEngine& Main();

    /// Calls `setter` with the eased value between `from` and `to` each frame, ending with `to`.
    Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    /// Calls `apply` with the eased progress 0..1 each frame; `onStart` (optional) runs once when
    /// the tween starts, after its delay (tweens "from the current value" read it there).
    Tween Progress(float duration, std::function<void(float)> apply, std::function<void()> onStart = {});
    /// Calls `call` once after `delay` seconds (scaled unless the tween ignores the time scale).
    Tween DelayedCall(float delay, std::function<void()> call);

    /// Stops every tween of `target` (a component stands for its object); with `complete` each
    /// first jumps to its end and makes its completion call. Returns how many were stopped.
    int Kill(const Object* target, bool complete = false);
    /// Running tweens of `target`.
    int CountOf(const Object* target) const;
    size_t ActiveCount() const;

    /// Advances every tween by this frame's time (the engine loop calls it once a frame).
    void Tick();
    /// Stops everything without completion calls (a new engine loop starts clean).
    void Clear();

private:
    Tween Add(std::shared_ptr<TweenState> state);
    std::vector<std::shared_ptr<TweenState>> _tweens;
};

}  // namespace engine
