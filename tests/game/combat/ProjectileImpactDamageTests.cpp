// A projectile deals its own damage on impact, so impact damage leaves what it strikes alone; the
// body it hits still hurts it by impact when it carries a health.
#include "../characters/collisions/CollisionTestSupport.h"
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"
#include "game/characters/collisions/PhysicDamageSystem.h"
#include "game/combat/projectiles/ProjectileComponents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Runs the collision check and the impact damage systems on pairs of colliding bodies that can
// both be hurt. Each test body carries a collector, whose entity identifies it in the damage
// requests, and both systems are added before Init.
class ProjectileImpact : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Add<CollisionCollectorCheckSystem>();
        Systems->Add<PhysicDamageSystem>();
        Systems->Init();
    }
};

}  // namespace

TEST_F(ProjectileImpact, AProjectileStrikerDealsNoImpactDamage) {
    struct Case {
        const char* Name;
        bool ShotIsProjectile;
        bool TargetTakes;
        bool ShotTakes;
    };
    const Case cases[] = {
        {"a plain body", false, true, true},
        {"a projectile", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CollisionCollector* shot = Hurtable("Shot", {-1.5f, 0, 0}, 1.0f, {20, 0, 0});
        CollisionCollector* target = Hurtable("Target", {0, 0, 0}, 50.0f);
        // Only the striker's entity is tagged. The target then takes no impact damage, while the
        // shot, struck by an untagged body, still does.
        if (c.ShotIsProjectile) World().GetPool<Projectile>().Add(shot->EcsEntity());
        ASSERT_TRUE(RunFrame().empty());
        const std::vector<Request> requests = RunUntilContact();
        // Gathered over all requests, so neither their order nor their number matters.
        bool targetTook = false, shotTook = false;
        for (const Request& r : requests) {
            targetTook |= r.To == target->EcsEntity();
            shotTook |= r.To == shot->EcsEntity();
        }
        EXPECT_EQ(targetTook, c.TargetTakes);
        EXPECT_EQ(shotTook, c.ShotTakes);
        // Both bodies go before the next case places its own pair at the same spots.
        Remove(shot->GetGameObject());
        Remove(target->GetGameObject());
    }
}
