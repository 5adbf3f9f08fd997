/*
 * Drives one run of the engine: Boot runs the hooks and loads a scene, RunFrame moves time,
 * physics, components, tweens and rendering on in a fixed order, and Shutdown takes it all down.
 * The subsystems are process-wide, so one loop may exist at a time, and both its start and its end
 * reset them. However the run ends, SendQuit tells the components once, before the scenes are shut
 * down.
 */
#include "engine/app/EngineLoop.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

EngineLoop* g_current = nullptr;

}  // namespace

EngineLoop::EngineLoop() {
    // Throwing here leaves the existing loop registered, as the destructor does not run for a
    // half-built object.
    if (g_current) throw std::logic_error("EngineLoop: only one loop can exist at a time");
    g_current = this;
    Time::Reset();
    RoutineScheduler::Main().StopAll();
    TweenEngine::Main().Clear();
    UIInput::Reset();
    PhysicsWorld::Instance().Reset();
}

EngineLoop::~EngineLoop() {
    Shutdown();
    g_current = nullptr;
}

EngineLoop* EngineLoop::Current() {
    return g_current;
}

void EngineLoop::Boot(std::string_view sceneName) {
    Application::RunStartupHooks();
    const std::string name = sceneName.empty() ? SceneManager::BootScene() : std::string(sceneName);
    if (name.empty()) {
        Log::Info("No boot scene: the build scene list is empty");
        return;
    }
    SceneManager::LoadSceneNow(name);
}

void EngineLoop::RunFrame(float dt) {
    if (StopBetweenSteps()) return;
    Time::BeginFrame(dt);
    PlatformEvents.Invoke();

    // Fixed steps eat scaled time, so they stop while the time scale is 0.
    _accumulator = std::min(_accumulator + static_cast<double>(Time::DeltaTime()), _maxFixedTime);
    SceneRuntime::RunStarts();
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame,
    // which gives Interpolate 0.5. The cap above limits how many steps one long frame can cause.
    const float step = Time::FixedDeltaTime();
    _lastFixedSteps = 0;
    while (_accumulator >= static_cast<double>(step)) {
        _accumulator -= step;
        ++_lastFixedSteps;
        Time::SetInFixedStep(true);
        SceneRuntime::RunFixedUpdates();
        PhysicsWorld::Instance().Step(step);
        PhysicsStep.Invoke(step);
        PhysicsWorld::Instance().DeliverEvents();
        PostPhysics.Invoke();
        RoutineScheduler::Main().TickFixedStep();
        Time::SetInFixedStep(false);
        // Checked after the fixed-step flag is cleared, so returning early does not leave it set.
        if (StopBetweenSteps()) return;
    }
    PhysicsWorld::Instance().Interpolate(static_cast<float>(_accumulator / step));

    SceneRuntime::RunStarts();
    SceneRuntime::RunUpdates();
    if (StopBetweenSteps()) return;
    RoutineScheduler::Main().Tick();
    TweenEngine::Main().Tick();
    Tweens.Invoke();
    SceneRuntime::RunLateUpdates();
    if (StopBetweenSteps()) return;
    Render.Invoke();
    SceneRuntime::RunDeferredDestroys();
    SceneManager::ProcessPendingLoads();

    // A plain Quit lets the frame finish first, unlike a stop request.
    if (Application::IsQuitting()) SendQuit();
}

bool EngineLoop::StopBetweenSteps() {
    // The rest of the frame is dropped: the quit (and the save it makes) comes before anything else.
    if (!Application::TakeStopRequest()) return false;
    Application::Quit();
    SendQuit();
    return true;
}

// A frame cut short by a stop request still counts in the result.
int64_t EngineLoop::RunHeadless(int64_t frames, float dt) {
    int64_t run = 0;
    while (run < frames && !Application::IsQuitting()) {
        RunFrame(dt);
        ++run;
    }
    return run;
}

void EngineLoop::SendQuit() {
    if (_quitSent) return;
    // Set before the broadcast, so a handler that leads back here sends nothing twice.
    _quitSent = true;
    SceneRuntime::Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

void EngineLoop::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    // Handlers run before anything is taken down, so they can still read the data path that
    // Application::Reset clears.
    SendQuit();
    SceneManager::Shutdown();
    PhysicsWorld::Instance().Reset();
    RoutineScheduler::Main().StopAll();
    TweenEngine::Main().Clear();
    UIInput::Reset();
    Application::Reset();
    PlatformEvents.Clear();
    PhysicsStep.Clear();
    PostPhysics.Clear();
    Tweens.Clear();
    Render.Clear();
}

}  // namespace engine
