/*
 * Holds the start-up hook list and the static application and screen state, where a focus or pause
 * change is stored before it is broadcast, so that a handler asking Application reads the new
 * value.
 */
#include "engine/app/Application.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneRuntime.h"

#include <vector>

#ifndef SANDBOX_VERSION
#define SANDBOX_VERSION "0.1.0"
#endif

namespace engine {
namespace {

// Built on first use, so a hook can be added from another file's static initialiser.
std::vector<std::function<void()>>& StartupHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

void Application::AddStartupHook(std::function<void()> hook) {
    // An empty function is dropped, since calling one throws.
    if (hook) StartupHooks().push_back(std::move(hook));
}

void Application::RunStartupHooks() {
    SceneRuntime::SetInStartupHooks(true);
    // Clears the flag even when a hook throws.
    struct Guard {
        ~Guard() { SceneRuntime::SetInStartupHooks(false); }
    } guard;
    // Index loop: a hook may register another, which then runs too.
    for (size_t i = 0; i < StartupHooks().size(); ++i) {
        // A copy, because a hook that registers another can make the vector reallocate and move
        // the function being run.
        std::function<void()> hook = StartupHooks()[i];
        hook();
    }
}

std::string Application::Version() {
    return SANDBOX_VERSION;
}

void Application::SimulateFocus(bool hasFocus) {
    _focused = hasFocus;
    SceneRuntime::Broadcast([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Application::SimulatePause(bool paused) {
    _paused = paused;
    SceneRuntime::Broadcast([&](Component& c) { c.OnApplicationPause(paused); });
}

void Application::Reset() {
    StartupHooks().clear();
    _targetFrameRate = -1;
    _quitRequested = false;
    _stopRequested.store(false);
    _focused = true;
    _paused = false;
    _isEditor = false;
    _dataPath.clear();
    _contentPath.clear();
    Screen::Reset();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // A refused size leaves the full-screen flag unchanged too.
    if (width <= 0 || height <= 0) {
        Log::Error("Screen::SetResolution: {}x{} is not a valid size", width, height);
        return;
    }
    _width = width;
    _height = height;
    _fullScreen = fullScreen;
}

void Screen::Reset() {
    _width = 1920;
    _height = 1080;
    _fullScreen = false;
}

}  // namespace engine
