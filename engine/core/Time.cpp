/*
 * Keeps the game clock in static state: BeginFrame advances it once per frame, and the delta
 * getters answer for the fixed step while one is running.
 */
#include "engine/core/Time.h"

#include <cassert>
#include <stdexcept>

namespace engine {

float Time::DeltaTime() { return _inFixedStep ? _fixedDeltaTime * _timeScale : _delta; }

float Time::UnscaledDeltaTime() { return _inFixedStep ? _fixedDeltaTime : _unscaledDelta; }

void Time::SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

void Time::SetFixedDeltaTime(float step) {
    // Written as a negation so that NaN is refused too.
    if (!(step > 0.0f)) throw std::invalid_argument("Time::SetFixedDeltaTime: the step must be positive");
    _fixedDeltaTime = step;
}

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    _unscaledDelta = unscaledDelta;
    // A scale changed mid-frame affects this delta only from the next BeginFrame.
    _delta = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _time += _delta;
    ++_frameCount;
}

void Time::Reset() {
    _timeScale = 1.0f;
    _fixedDeltaTime = 0.02f;
    _unscaledDelta = 0.0f;
    _delta = 0.0f;
    _time = 0.0;
    _unscaledTime = 0.0;
    _frameCount = 0;
    _inFixedStep = false;
}

}  // namespace engine
