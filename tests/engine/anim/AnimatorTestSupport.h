#pragma once
// Shared by the animator tests: a receiver that records the events it hears with the frame they
// came in, and a scene fixture with exact 1/64 s frames.
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneTestSupport.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

// "<frame>:<name>" for every event, frames counted from the fixture's start.
using Heard = std::vector<std::string>;

class Listener : public Component, public IAnimationEventReceiver {
public:
    Listener() = default;
    Listener(Heard& heard, int64_t firstFrame, std::set<std::string, std::less<>> takes = {})
        : _heard(&heard), _firstFrame(firstFrame), _takes(std::move(takes)) {}

    bool OnAnimationEvent(std::string_view name) override {
        if (_heard)
            _heard->push_back(std::to_string(Time::FrameCount() - _firstFrame) + ":" + std::string(name));
        const bool taken = _takes.count(name) > 0;
        // A copy, so that a hook which destroys this listener does not pull the hook away under itself.
        if (auto then = Then) then(name);
        return taken;
    }
    std::function<void(std::string_view)> Then;

private:
    Heard* _heard = nullptr;
    int64_t _firstFrame = 0;
    std::set<std::string, std::less<>> _takes;
};

inline AnimationEvent Ev(float time, std::string function) {
    return AnimationEvent{time, std::move(function)};
}

inline AnimatorState State(std::string name, float length, bool loop,
                           std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    s.Name = std::move(name);
    s.Length = length;
    s.Loop = loop;
    s.Events = std::move(events);
    return s;
}

class AnimatorTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        Unit = GameObject::Create("unit");
        Anim = Unit->AddComponent<Animator>();
        Start = Time::FrameCount();
    }
    // A listener on the animator's object that takes these names.
    Listener* Listen(std::set<std::string, std::less<>> takes = {}) {
        return Unit->AddComponent<Listener>(H, Start, std::move(takes));
    }

    GameObject* Unit = nullptr;
    Animator* Anim = nullptr;
    int64_t Start = 0;
    Heard H;
};

}  // namespace engine::test
