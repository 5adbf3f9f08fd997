// Self-destroying objects: a free solid body entering one destroys it; projectiles, harpoon
// hooks, carried objects, kinematic bodies and trigger volumes do not.
#include "HazardTestSupport.h"
#include "game/combat/harpoon/HarpoonProjectile.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/world/hazards/DestroySelfByCollisionSystem.h"
#include "game/world/placing/PlacingComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Moves a crate into a plank's trigger volume under different conditions and checks whether the
// plank survives. Systems run in the order SetUp adds them: a probe first counts the enter events
// aimed at the plank, then the system under test sees the same events, then the destroy system
// runs. The count makes a case that expects survival meaningful, because it shows that the touch
// was reported and still left the plank alone.
class SelfDestroying : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        AddProbe([this] { PlankEntries += TriggerEntriesInto<DestroySelfByCollision>(); });
        Systems->Add<DestroySelfByCollisionSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->Init();
    }
    int PlankEntries = 0;
};

}  // namespace

TEST_F(SelfDestroying, OnlyAFreeSolidBodyDestroysIt) {
    struct Case {
        const char* Name;
        // The first hook changes the crate before Collect registers it; the second needs the
        // collector and the entity that registering yields.
        std::function<void(GameObject& toucher)> BeforeRegistering;
        std::function<void(CollisionCollector& toucher)> AfterRegistering;
        bool Destroyed;
    };
    // A generic lambda, so one empty hook fits both signatures although they take different types.
    auto none = [](auto&) {};
    const Case cases[] = {
        {"a free solid body", none, none, true},
        {"a projectile", none,
         [this](CollisionCollector& t) { World().GetPool<Projectile>().Add(t.EcsEntity()); }, false},
        {"a harpoon hook", [](GameObject& t) { t.AddComponent<HarpoonProjectile>(); }, none, false},
        {"a carried object", none,
         [this](CollisionCollector& t) { World().GetPool<IsBusy>().Add(t.EcsEntity()); }, false},
        {"a kinematic body", none, [](CollisionCollector& t) { t.RB()->SetIsKinematic(true); }, false},
        {"a trigger volume", [](GameObject& t) { t.GetComponent<BoxCollider>()->SetIsTrigger(true); }, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* plank = GameObject::Create("Plank");
        AddTrigger(plank, {2.0f, 0.2f, 2.0f});
        plank->AddComponent<DestroySelfByCollision>();
        Collect(plank);
        GameObject* toucher = Box("Crate", {0.0f, 1.0f, 0.0f}, 1.0f, false, glm::vec3(0.5f));
        c.BeforeRegistering(*toucher);
        CollisionCollector* collector = Collect(toucher);
        c.AfterRegistering(*collector);
        // The crate starts clear of the plank, its underside at 1.0 - 0.25 = 0.75 against a top at
        // 0.1. Moved here it reaches down to -0.05, so the entry comes after both hooks have run.
        toucher->GetTransform()->SetPosition({0.0f, 0.2f, 0.0f});
        const ObjRef<GameObject> handle(plank);
        PlankEntries = 0;
        for (int i = 0; i < 3; ++i) RunFrame();
        EXPECT_GT(PlankEntries, 0) << "the plank must have heard the toucher";
        EXPECT_EQ(!handle, c.Destroyed);
        Remove(toucher);
        // The raw pointer is dead if the plank was destroyed, so the handle decides whether there
        // is anything to remove.
        if (handle) Remove(plank);
    }
}
