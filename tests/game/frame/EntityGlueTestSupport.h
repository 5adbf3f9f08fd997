#pragma once
// Fixture of the entity glue tests: a booted empty scene, one entity world, and marker components
// that make an entity with a scene object of its own.
#include "engine/scene/SceneTestSupport.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::test {

struct Marker : AEcsComponent {
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<Marker>(world, entity);
        ++InitCount;
    }
    int InitCount = 0;
};
struct OtherMarker : AEcsComponent {
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<OtherMarker>(world, entity);
    }
};

class EntityGlue : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
        World = engine::EcsWorld::Create();
    }
    void TearDown() override {
        Facade::SharedData.reset();
        World.reset();
        SceneTest::TearDown();
    }
    // An entity with a scene object of its own.
    int Make(const std::string& name, engine::ObjRef<engine::GameObject>* object = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<Marker>();
        EcsFactory::RegisterInEcs(go, *World);
        if (object) *object = engine::ObjRef<engine::GameObject>(go);
        return go->GetComponent<Marker>()->EcsEntity();
    }
    std::shared_ptr<engine::EcsWorld> World;
};

}  // namespace game::test
