#pragma once
// Fixture for entity systems run by hand: a booted empty scene with exact 1/64 s frames, one entity
// world with its event bus in the shared data, and a system list the test fills and initialises.
// `Base` is the scene fixture underneath (the plain one, or the game's with its content root).
#include "../engine/scene/SceneTestSupport.h"
#include "game/GameTestSupport.h"
#include "game/frame/entry/SharedData.h"

#include <memory>

namespace game::test {

template <class Base>
class WithSystems : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->BootEmpty();
        Shared = std::make_shared<ASharedData>();
        Shared->World = engine::EcsWorld::Create();
        Shared->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
        Systems = std::make_unique<engine::EcsSystems>(Shared->World, Shared);
    }
    void TearDown() override {
        Systems->Destroy();
        Shared->World->Destroy();
        Shared->EventsBus->Destroy();
        Base::TearDown();
    }
    engine::EcsWorld& World() { return *Shared->World; }
    /// `frames` frames of the scene, each followed by one run of the test's systems.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            this->Frame();
            Systems->Run();
        }
    }

    std::shared_ptr<ASharedData> Shared;
    std::unique_ptr<engine::EcsSystems> Systems;
};

using SystemsTest = WithSystems<engine::test::SceneTest>;
using GameSystemsTest = WithSystems<GameTest>;

}  // namespace game::test
