#pragma once
/// The frame loop. One RunFrame(dt) runs, in this order: platform events → fixed steps (per step:
/// FixedUpdate, the physics world's step, the physics step hooks, the trigger and collision
/// callbacks, the post-physics hooks; then interpolated bodies are drawn by the leftover share of
/// a step) → updates (pending starts, then
/// Update: kept objects in creation order, then scene objects) → routines → tweens → late updates
/// → render → deferred destroys → pending scene loads. Pending starts also run just before the
/// fixed steps, so a component's first FixedUpdate comes after its Start. A stop request
/// (Application::RequestStop) is taken between these steps: the rest of the frame is dropped and
/// the quit follows at once.
///
/// One loop exists at a time. Constructing it starts from a clean clock, routine scheduler, tween
/// engine, pointer state and physics world (the layer matrix stays); destroying it (or Shutdown)
/// is a real quit: OnApplicationQuit (unless already sent), then every object is destroyed with its
/// OnDisable/OnDestroy, then scenes, sources, listeners, start-up hooks and application state are
/// forgotten. Tests keep what components write to alive longer than the loop (declare it first).
#include "engine/scene/ListenerList.h"

#include <cstdint>
#include <string_view>

namespace engine {

class EngineLoop {
public:
    EngineLoop();
    ~EngineLoop();
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;

    /// The loop alive now, or null.
    static EngineLoop* Current();

    /// Runs the start-up hooks, then loads `sceneName` (the build list's boot scene when empty) at
    /// once. With no scene to load it logs one info line and the loop runs without a scene.
    void Boot(std::string_view sceneName = {});
    void RunFrame(float dt);
    /// Runs `frames` frames of `dt` (stops early when the application quits); returns frames run.
    int64_t RunHeadless(int64_t frames, float dt);
    /// Sends OnApplicationQuit (once) and destroys everything; the destructor calls it too.
    void Shutdown();

    /// At most this much scaled time of fixed steps runs in one frame (default 1/3 s); the rest of
    /// a long frame is dropped so that a slow frame cannot snowball.
    void SetMaxFixedTimePerFrame(double seconds) { _maxFixedTime = seconds; }
    /// Fixed steps run in the last frame.
    int LastFixedStepCount() const { return _lastFixedSteps; }
    bool QuitSent() const { return _quitSent; }

    ListenerList<> PlatformEvents;
    /// Called with the fixed step length, after the FixedUpdates of each step.
    ListenerList<float> PhysicsStep;
    /// Trigger and collision callbacks, after each physics step.
    ListenerList<> PostPhysics;
    ListenerList<> Tweens;
    ListenerList<> Render;

private:
    void SendQuit();
    /// Turns a pending stop request into the quit; true when the frame must end here.
    bool StopBetweenSteps();

    double _accumulator = 0.0;
    double _maxFixedTime = 1.0 / 3.0;
    int _lastFixedSteps = 0;
    bool _quitSent = false;
    bool _shutDown = false;
};

}  // namespace engine
