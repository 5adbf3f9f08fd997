#pragma once
// Shared by the scene and app tests: a component that records its life steps into a trace, and a
// fixture owning an engine loop with a code scene source and exact 1/64 s frames.
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

using Trace = std::vector<std::string>;

constexpr float kFrame = 1.0f / 64;

// Records "<label>.<Step>" for every life step; hooks let a test act inside a step.
class Recorder : public Component {
public:
    Recorder(Trace& trace, std::string label) : Label(std::move(label)), _trace(&trace) {}

    std::string Label;
    std::function<void(Recorder&)> OnAwakeDo, OnEnableDo, OnStartDo, OnUpdateDo, OnLateUpdateDo, OnFixedDo,
        OnDisableDo, OnDestroyDo;
    bool RecordUpdates = true;

    void Awake() override { Step("Awake", OnAwakeDo); }
    void OnEnable() override { Step("OnEnable", OnEnableDo); }
    void Start() override { Step("Start", OnStartDo); }
    void FixedUpdate() override { Step("FixedUpdate", OnFixedDo, RecordUpdates); }
    void Update() override { Step("Update", OnUpdateDo, RecordUpdates); }
    void LateUpdate() override { Step("LateUpdate", OnLateUpdateDo, RecordUpdates); }
    void OnDisable() override { Step("OnDisable", OnDisableDo); }
    void OnDestroy() override { Step("OnDestroy", OnDestroyDo); }
    void OnApplicationFocus(bool focus) override {
        _trace->push_back(Label + (focus ? ".Focus" : ".Unfocus"));
    }
    void OnApplicationPause(bool paused) override {
        _trace->push_back(Label + (paused ? ".Pause" : ".Resume"));
    }
    void OnApplicationQuit() override { _trace->push_back(Label + ".Quit"); }

private:
    void Step(const char* name, const std::function<void(Recorder&)>& hook, bool record = true) {
        if (record) _trace->push_back(Label + "." + name);
        if (hook) hook(*this);
    }
    Trace* _trace;
};

// A component that overrides no phase at all.
class Idle : public Component {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Loop = std::make_unique<EngineLoop>();
        Time::SetFixedDeltaTime(kFrame);
        Source = std::make_shared<CodeSceneSource>();
        SceneManager::AddSource(Source);
    }
    void TearDown() override { Loop.reset(); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Loop->RunFrame(kFrame);
    }
    // Adds an empty scene to the source and boots into it.
    Scene* BootEmpty(const std::string& name = "Main") {
        Source->Add(name, nullptr);
        Loop->Boot(name);
        return SceneManager::GetActiveScene();
    }
    Recorder* Rec(GameObject* o, const std::string& label) { return o->AddComponent<Recorder>(T, label); }

    Trace T;  // declared before the loop's owner so it outlives the loop's shutdown callbacks
    std::shared_ptr<CodeSceneSource> Source;
    std::unique_ptr<EngineLoop> Loop;
};

inline ::testing::AssertionResult TraceIs(const Trace& actual, const Trace& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    auto join = [](const Trace& t) {
        std::string s;
        for (const std::string& x : t) s += (s.empty() ? "" : ", ") + x;
        return "[" + s + "]";
    };
    return ::testing::AssertionFailure() << "trace " << join(actual) << "\n   expected " << join(expected);
}

}  // namespace engine::test
