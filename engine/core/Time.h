#pragma once
/// Frame time as the game reads it: scaled and unscaled frame time, a global time scale, the fixed
/// physics step and counters. The engine loop (or a test's ManualClock) advances it once a frame.
#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled frame time; inside a fixed step it is the fixed step length (times the scale).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale() { return _timeScale; }
    /// Negative values are clamped to 0: time never runs backwards.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float step);
    /// Seconds of scaled and unscaled time since the clock was reset.
    static double TimeSinceStart() { return _time; }
    static double UnscaledTimeSinceStart() { return _unscaledTime; }
    /// Frames begun since the clock was reset (the first frame is 1 while it runs).
    static int64_t FrameCount() { return _frameCount; }
    static bool InFixedStep() { return _inFixedStep; }

    // Driven by the engine loop.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inFixed) { _inFixedStep = inFixed; }
    /// Back to the state of a new process: time 0, scale 1, fixed step 0.02 s.
    static void Reset();

private:
    static inline float _timeScale = 1.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _unscaledDelta = 0.0f;
    static inline float _delta = 0.0f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
};

/// A clock for tests and fixed-step runs: each Step(dt) begins one frame of exactly dt seconds.
class ManualClock {
public:
    explicit ManualClock(bool reset = true) {
        if (reset) Time::Reset();
    }
    void Step(float dt) { Time::BeginFrame(dt); }
};

}  // namespace engine
