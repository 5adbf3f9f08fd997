#pragma once
// Fixture for entity systems run by hand: a booted empty scene with exact 1/64 s frames, one entity
// world with its event bus in the shared data, and a system list the test fills and initialises.
#include "../engine/scene/SceneTestSupport.h"
#include "game/frame/entry/SharedData.h"

#include <memory>

namespace game::test {

class SystemsTest : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        Shared = std::make_shared<ASharedData>();
        Shared->World = engine::EcsWorld::Create();
        Shared->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
        Systems = std::make_unique<engine::EcsSystems>(Shared->World, Shared);
    }
    void TearDown() override {
        Systems->Destroy();
        Shared->World->Destroy();
        Shared->EventsBus->Destroy();
        SceneTest::TearDown();
    }
    engine::EcsWorld& World() { return *Shared->World; }

    std::shared_ptr<ASharedData> Shared;
    std::unique_ptr<engine::EcsSystems> Systems;
};

}  // namespace game::test
