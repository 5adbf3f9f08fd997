// Impacts of damage projectiles: when a projectile is spent (ricochets used up, speed lost), what a
// direct hit and an area hit damage and push, bodies that report nothing, and several impacts of
// one projectile in one frame.
#include "ProjectileTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class ProjectileImpacts : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        InitSystems();
    }
    CollisionCollector* CollectorOf(int entity) {
        return World().GetPool<RefComponent<CollisionCollector>>().Get(entity).Value.Get();
    }
    // An impact event as a physics step reports it: `shot` struck `other` at `point`.
    void Report(int shot, CollisionCollector* other, glm::vec3 point, glm::vec3 normal) {
        const int event = World().NewEntity();
        PhysicCollisionData& data = World().GetPool<PhysicCollisionData>().Add(event);
        data.first = CollectorOf(shot);
        data.other = other;
        data.contactPoint.Point = point;
        data.contactPoint.Normal = normal;
        data.contactPoint.OtherCollider = other->GetComponent<Collider>();
        data.firstEntity.Set(World(), shot);
        data.otherEntity.Set(World(), other->EcsEntity());
    }
};

}  // namespace

// Between two walls that report impacts but have no health, the projectile bounces until the
// impact after its last allowed ricochet; each impact asks for the hit effect and a hole effect
// on the wall struck.
TEST_F(ProjectileImpacts, RicochetsSpendTheProjectileOnTheImpactAfterTheLastAllowed) {
    struct Case {
        int Ricochets;
        int MarkedOnImpact;
    };
    const Case cases[] = {{3, 4}, {0, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ricochets);
        CollisionCollector* right = Wall({2.5f, 0, 0}, {1, 3, 3});
        CollisionCollector* left = Wall({-2.5f, 0, 0}, {1, 3, 3});
        const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Damage, c.Ricochets);
        int impacts = 0, hits = 0;
        std::vector<SpawnEffect> holes;
        for (int frame = 0; frame < 400 && !Marked(shot); ++frame) {
            EXPECT_TRUE(ShotFrame(shot, impacts).empty());
            hits += static_cast<int>(TakeEffects(HitPrefab).size());
            for (const SpawnEffect& hole : TakeEffects(HolePrefab)) holes.push_back(hole);
        }
        EXPECT_TRUE(Marked(shot));
        EXPECT_EQ(impacts, c.MarkedOnImpact);
        EXPECT_EQ(ProjectileOf(shot).CurrentRicochetCount, c.MarkedOnImpact);
        EXPECT_EQ(hits, impacts);
        ASSERT_EQ(holes.size(), static_cast<size_t>(impacts));
        for (size_t i = 0; i < holes.size(); ++i) {
            CollisionCollector* wall = i % 2 == 0 ? right : left;  // the first bounce is off the right wall
            EXPECT_EQ(holes[i].Parent.Get(), wall->GetTransform()) << "impact " << i + 1;
            EXPECT_EQ(holes[i].ParentEntity.Id, wall->EcsEntity()) << "impact " << i + 1;
        }
        Remove(ObjectOf(shot));
        Remove(right->GetGameObject());
        Remove(left->GetGameObject());
    }
}

// The speed test compares squared speeds: from 20 units a second, 8 after the impact is 0.16 of
// the launch (spent at the default share of 0.2), 9 is 0.2025 (flies on).
TEST_F(ProjectileImpacts, AnImpactThatLeavesTooLittleOfTheLaunchSpeedSpendsIt) {
    struct Case {
        float SpeedAfter;
        bool Spent;
    };
    const Case cases[] = {{8.0f, true}, {9.0f, false}, {20.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SpeedAfter);
        CollisionCollector* wall = Wall({3, 0, 0});
        const int shot = Shot({0, 0, 0}, {20, 0, 0}, ProjectileType::Damage, 5);
        bool hit = false;
        for (int frame = 0; frame < 30 && !hit; ++frame) {
            Frame();
            hit = ImpactsOf(shot) > 0;
        }
        ASSERT_TRUE(hit);
        // The impact leaves it at this speed, which its test sees.
        World().GetPool<ProjectilePhysicsMovement>().Get(shot).Rigidbody->SetVelocity({-c.SpeedAfter, 0, 0});
        Systems->Run();
        ClearEvents();
        EXPECT_EQ(Marked(shot), c.Spent);
        EXPECT_EQ(ProjectileOf(shot).CurrentRicochetCount, 1);
        Remove(ObjectOf(shot));
        Remove(wall->GetGameObject());
    }
}

// A direct hit damages only what has health (and is consumed by it); a wall is a ricochet.
TEST_F(ProjectileImpacts, ADirectHitDamagesOnlyWhatHasHealth) {
    struct Case {
        const char* Name;
        bool TargetHasHealth;
    };
    const Case cases[] = {{"a dummy", true}, {"a wall", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* target = Box("Target", {3, 0, 0}, 0.0f);
        if (c.TargetHasHealth) target->AddComponent<Health>();
        CollisionCollector* collector = Collect(target);
        const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Damage, 3);
        int impacts = 0;
        std::vector<Request> requests;
        for (int frame = 0; frame < 30 && impacts == 0; ++frame) requests = ShotFrame(shot, impacts);
        ASSERT_EQ(impacts, 1);
        if (c.TargetHasHealth) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].To, collector->EcsEntity());
            EXPECT_EQ(requests[0].Value, 7.0f);
            EXPECT_EQ(requests[0].Reason, DamageReason::Projectile);
        } else {
            EXPECT_TRUE(requests.empty());
        }
        EXPECT_EQ(Marked(shot), c.TargetHasHealth);
        Remove(ObjectOf(shot));
        Remove(target);
    }
}

// An area shot that bursts on a wall: a character whose two colliders are both in the area is
// damaged once (the shot's own health never), every body in the area is pushed away, and with
// nobody to damage the shot goes on.
TEST_F(ProjectileImpacts, AnAreaShotDamagesEachHealthOnceAndPushesEveryBodyInRange) {
    struct Case {
        const char* Name;
        bool WithDummy;
    };
    const Case cases[] = {{"a dummy and a crate in range", true}, {"only a crate in range", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CollisionCollector* wall = Wall({3, 0, 0}, {1, 3, 3});
        GameObject* dummy = nullptr;
        if (c.WithDummy) {
            dummy = GameObject::Create("Dummy");
            dummy->GetTransform()->SetPosition({1.5f, 0, 1.2f});
            dummy->AddComponent<Health>();
            dummy->AddComponent<Rigidbody>()->SetUseGravity(false);
            GameObject* torso = GameObject::Create("Torso");
            torso->GetTransform()->SetParent(dummy->GetTransform(), false);
            torso->AddComponent<BoxCollider>()->SetSize({0.6f, 1.2f, 0.6f});
            GameObject* head = GameObject::Create("Head");
            head->GetTransform()->SetParent(dummy->GetTransform(), false);
            head->GetTransform()->SetLocalPosition({0, 0.9f, 0});
            head->AddComponent<SphereCollider>()->SetRadius(0.25f);
            Collect(dummy);
        }
        GameObject* crate = Box("Crate", {1.5f, 0, -1.2f}, 1.0f, false, glm::vec3(0.6f));
        const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Damage, 3, 1.0f, /*withHealth=*/true);
        ProjectileOf(shot).DamageRadius = 2.0f;
        ProjectileOf(shot).ForceExplosion = 5.0f;
        ProjectileOf(shot).ForceMode = ForceMode::VelocityChange;
        int impacts = 0;
        std::vector<Request> requests;
        for (int frame = 0; frame < 30 && impacts == 0; ++frame) requests = ShotFrame(shot, impacts);
        ASSERT_EQ(impacts, 1);
        const glm::vec3 burst = ObjectOf(shot)->GetTransform()->Position();
        if (c.WithDummy) {
            ASSERT_EQ(requests.size(), 1u) << "two colliders, one health";
            EXPECT_EQ(requests[0].To, dummy->GetComponent<Health>()->EcsEntity());
            EXPECT_EQ(requests[0].Reason, DamageReason::Projectile);
        } else {
            EXPECT_TRUE(requests.empty());
        }
        EXPECT_EQ(Marked(shot), c.WithDummy) << "consumed only when it damaged somebody";
        EXPECT_EQ(ProjectileOf(shot).CurrentRicochetCount, 1);

        ShotFrame(shot, impacts);  // the push takes effect in the next step
        const glm::vec3 away = crate->GetTransform()->Position() - burst;
        EXPECT_GT(glm::dot(crate->GetComponent<Rigidbody>()->Velocity(), away), 0.5f)
            << "the crate is pushed away";
        if (dummy) {
            const glm::vec3 fromBurst = dummy->GetTransform()->Position() - burst;
            EXPECT_GT(glm::dot(dummy->GetComponent<Rigidbody>()->Velocity(), fromBurst), 0.5f);
            Remove(dummy);
        }
        Remove(ObjectOf(shot));
        Remove(crate);
        Remove(wall->GetGameObject());
    }
}

// A body without a collector raises no event: the shot bounces off it with nothing counted,
// requested or marked.
TEST_F(ProjectileImpacts, ABodyWithoutACollectorOnlyBounces) {
    struct Case {
        const char* Name;
        float Mass;  // 0: a plain static collider
    };
    const Case cases[] = {{"a static box", 0.0f}, {"a dynamic box", 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* box = Box("Box", {3, 0, 0}, c.Mass);
        const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Damage, 0);
        int impacts = 0;
        for (int frame = 0; frame < 40; ++frame) EXPECT_TRUE(ShotFrame(shot, impacts).empty());
        EXPECT_EQ(impacts, 0);
        EXPECT_LT(World().GetPool<ProjectilePhysicsMovement>().Get(shot).Rigidbody->Velocity().x, -1.0f)
            << "it bounced back";
        EXPECT_EQ(ProjectileOf(shot).CurrentRicochetCount, 0);
        EXPECT_FALSE(Marked(shot));
        EXPECT_TRUE(TakeEffects(HitPrefab).empty());
        Remove(ObjectOf(shot));
        Remove(box);
    }
}

// Three impacts of one projectile in one frame resolve in order until one marks it; the rest of
// the frame's impacts are skipped (no count, no damage, no effect).
TEST_F(ProjectileImpacts, SeveralImpactsInOneFrameResolveUntilOneMarksTheProjectile) {
    struct Case {
        const char* Name;
        int Ricochets;
        bool SecondHasHealth;
        int Requests;
    };
    const Case cases[] = {
        {"spent on the second wall", 1, false, 0},
        {"consumed by the target it damages second", 5, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int shot = Shot({0, 0, 0}, {0, 0, 0}, ProjectileType::Damage, c.Ricochets);
        CollisionCollector* first = Wall({2, 0, 0});
        GameObject* secondObject = Box("Second", {0, 2, 0}, 0.0f);
        if (c.SecondHasHealth) secondObject->AddComponent<Health>();
        CollisionCollector* second = Collect(secondObject);
        GameObject* thirdObject = Box("Third", {-2, 0, 0}, 0.0f);
        thirdObject->AddComponent<Health>();
        CollisionCollector* third = Collect(thirdObject);
        Report(shot, first, {1.5f, 0, 0}, {-1, 0, 0});
        Report(shot, second, {0, 1.5f, 0}, {0, -1, 0});
        Report(shot, third, {-1.5f, 0, 0}, {1, 0, 0});
        Systems->Run();
        ClearEvents();
        EXPECT_TRUE(Marked(shot));
        EXPECT_EQ(ProjectileOf(shot).CurrentRicochetCount, 2);
        const std::vector<Request> requests = TakeRequests();
        ASSERT_EQ(static_cast<int>(requests.size()), c.Requests);
        for (const Request& r : requests) EXPECT_EQ(r.To, second->EcsEntity());
        const std::vector<SpawnEffect> hits = TakeEffects(HitPrefab);
        ASSERT_EQ(hits.size(), 2u);
        for (const SpawnEffect& hit : hits)
            EXPECT_NE(hit.SpawnPoint, glm::vec3(-1.5f, 0, 0)) << "the third impact";
        TakeEffects(HolePrefab);
        Remove(ObjectOf(shot));
        for (CollisionCollector* o : {first, second, third}) Remove(o->GetGameObject());
    }
}
