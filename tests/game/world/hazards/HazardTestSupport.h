#pragma once
// Hazard fixture: the collision fixture with the scene's world published (effects are requested
// through it), a probe system that lets a test look at the world between two systems, readers of
// effect requests, and frames of any length (the physics step follows the frame).
#include "../../characters/collisions/CollisionTestSupport.h"
#include "engine/core/Time.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsComponents.h"

#include <functional>
#include <memory>
#include <vector>

namespace game::test {

// Runs the test's callback where it stands in the system list.
class ProbeSystem final : public engine::IEcsRunSystem {
public:
    explicit ProbeSystem(std::function<void()> probe) : _probe(std::move(probe)) {}
    void Run(engine::EcsSystems&) override {
        if (_probe) _probe();
    }

private:
    std::function<void()> _probe;
};

class HazardTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Facade::SharedData = Shared;
    }
    void TearDown() override {
        engine::Time::SetFixedDeltaTime(engine::test::kFrame);
        CollisionTest::TearDown();
    }
    void AddProbe(std::function<void()> probe) { Systems->Add(std::make_unique<ProbeSystem>(std::move(probe))); }

    // One frame of `dt` (one physics step of the same length), then the systems, then the
    // frame-end deletion of the events; returns the damage requests.
    std::vector<Request> RunFrameOf(float dt) {
        engine::Time::SetFixedDeltaTime(dt);
        Loop->RunFrame(dt);
        Systems->Run();
        ClearEvents();
        return TakeRequests();
    }
    // How many of this frame's trigger entries have an object with a `T` as the entered one.
    template <class T>
    int TriggerEntriesInto() {
        auto& pool = World().GetPool<PhysicTriggerData>();
        auto& entered = World().GetPool<RefComponent<T>>();
        int entries = 0;
        for (int e : World().Filter<PhysicTriggerData>().End()) {
            const PhysicTriggerData& data = pool.Get(e);
            if (data.mode == PhysicTriggerData::Mode::Enter && data.firstEntity.IsValid() &&
                entered.Has(data.firstEntity))
                ++entries;
        }
        return entries;
    }
    // Takes the effect requests out of the world.
    std::vector<SpawnEffect> TakeEffects() {
        std::vector<SpawnEffect> effects;
        auto& pool = World().GetPool<SpawnEffect>();
        for (int e : World().Filter<SpawnEffect>().End()) {
            effects.push_back(pool.Get(e));
            pool.Del(e);
        }
        return effects;
    }
    // A trigger box of `size` on the object itself.
    static engine::BoxCollider* AddTrigger(engine::GameObject* object, glm::vec3 size) {
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
};

}  // namespace game::test
