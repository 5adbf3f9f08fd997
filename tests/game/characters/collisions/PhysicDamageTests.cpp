// Impact damage through the collision events: what two bodies deal each other by their relative
// speed and masses, the barrier and the damage factor, kinematic bodies at the settings' mass,
// and the exemptions (the player, floor bodies against IgnoreFloorCollisionDamage). The requests
// are read straight from the world, as the damage step would find them.
#include "CollisionTestSupport.h"
#include "engine/core/Time.h"
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"
#include "game/characters/collisions/PhysicDamageSystem.h"
#include "game/frame/settings/AssetsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class PhysicDamage : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Add<CollisionCollectorCheckSystem>();
        Systems->Add<PhysicDamageSystem>();
        Systems->Init();
    }
    void TearDown() override {
        Time::SetFixedDeltaTime(engine::test::kFrame);
        CollisionTest::TearDown();
    }
    static GameSettings& Settings() { return AssetsManager::Settings(); }

    // The value requested for the entity, if any (at most one request each is expected).
    static std::optional<float> DamageTo(const std::vector<Request>& requests,
                                         const CollisionCollector* target) {
        std::optional<float> found;
        for (const Request& r : requests) {
            if (r.To != target->EcsEntity()) continue;
            EXPECT_FALSE(found.has_value()) << "two requests for " << target->Name();
            EXPECT_EQ(r.Reason, DamageReason::PhysicCollision);
            found = r.Value;
        }
        return found;
    }
};

// Counts the physics steps: fixed updates run once before each.
class StepClock : public Component {
public:
    explicit StepClock(int& step) : _step(&step) {}
    void FixedUpdate() override { ++*_step; }

private:
    int* _step;
};

// The step in which its object's body first touched another.
class TouchStep : public Component {
public:
    explicit TouchStep(const int& step) : _step(&step) {}
    int Step = 0;
    void OnCollisionEnter(const Collision&) override {
        if (Step == 0) Step = *_step;
    }

private:
    const int* _step;
};

void ExpectDamage(std::optional<float> actual, std::optional<float> expected, const char* who) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << who;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, std::max(1e-3f, *expected * 1e-5f)) << who;
    }
}

}  // namespace

TEST_F(PhysicDamage, BodiesHurtEachOtherByRelativeSpeedAndMassesAboveTheBarrier) {
    struct Case {
        const char* Name;
        float UnitSpeed;  // along -X, toward the crate
        float Barrier;
        float DamageMod;
        std::optional<float> ToUnit;
        std::optional<float> ToCrate;
    };
    // A crate of mass 10 at 12 m/s along +X into a unit of mass 50: 12 × 60 / 50 and 12 × 60 / 10.
    const Case cases[] = {
        {"defaults", 0.0f, 0.0f, 1.0f, 14.4f, 72.0f},
        {"barrier 20", 0.0f, 20.0f, 1.0f, std::nullopt, 52.0f},
        {"at the barrier nothing", 0.0f, 72.0f, 1.0f, std::nullopt, std::nullopt},
        {"damage factor", 0.0f, 0.0f, 0.5f, 7.2f, 36.0f},
        {"both moving: the relative speed counts", 3.0f, 0.0f, 1.0f, 18.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings().physicsDamageBarrier = c.Barrier;
        Settings().physicsDamageMod = c.DamageMod;
        CollisionCollector* crate = Hurtable("Crate", {-1.5f, 0, 0}, 10.0f, {12, 0, 0});
        CollisionCollector* unit = Hurtable("Unit", {0, 0, 0}, 50.0f, {-c.UnitSpeed, 0, 0});
        // Apart from the first frame, so that both have recorded their velocities.
        ASSERT_TRUE(RunFrame().empty());
        const std::vector<Request> requests = RunUntilContact();
        ExpectDamage(DamageTo(requests, unit), c.ToUnit, "unit");
        ExpectDamage(DamageTo(requests, crate), c.ToCrate, "crate");
        Remove(crate->GetGameObject());
        Remove(unit->GetGameObject());
    }
}

TEST_F(PhysicDamage, AKinematicWallWithACollectorStrikesWithTheKinematicMass) {
    struct Case {
        const char* Name;
        bool WallCollector;
        bool WallBody;  // else plain colliders, which the collector gives a kinematic body
        float KinematicMass;
        std::optional<float> ToUnit;
    };
    // A unit of mass 80 at 5 m/s: 5 × (10000 + 80) / 80.
    const Case cases[] = {
        {"kinematic wall", true, true, 10000.0f, 630.0f},
        {"static wall made kinematic by its collector", true, false, 10000.0f, 630.0f},
        {"wall without a collector", false, true, 10000.0f, std::nullopt},
        {"kinematic mass from the settings", true, true, 1000.0f, 67.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings().physicsKinematicMass = c.KinematicMass;
        GameObject* wall = Box("Wall", {0, 0, 0}, c.WallBody ? 1.0f : 0.0f, true, {1, 4, 4});
        if (c.WallCollector) Collect(wall);
        CollisionCollector* unit = Hurtable("Unit", {-1.5f, 0, 0}, 80.0f, {5, 0, 0});
        const std::vector<Request> requests = RunUntilRequests();
        ExpectDamage(DamageTo(requests, unit), c.ToUnit, "unit");
        EXPECT_EQ(requests.size(), c.ToUnit ? 1u : 0u);
        Remove(wall);
        Remove(unit->GetGameObject());
    }
}

TEST_F(PhysicDamage, AKinematicBodyStrikesWithTheSpeedOfItsMovesButNotOfItsTeleports) {
    struct Case {
        const char* Name;
        bool Teleports;  // writes its transform each frame instead of asking the body to move
        std::optional<float> ToUnit;
    };
    // A pusher at 2 m/s into a unit of mass 50 at rest: 2 × (10000 + 50) / 50.
    const Case cases[] = {
        {"moved by the body", false, 402.0f},
        {"moved by its transform", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CollisionCollector* pusher = Collect(Box("Pusher", {-1.2f, 0, 0}, 1.0f, true));
        CollisionCollector* unit = Hurtable("Unit", {0, 0, 0}, 50.0f);
        std::vector<Request> requests;
        bool touched = false;
        for (int i = 1; i <= 30 && !touched; ++i) {
            const glm::vec3 next(-1.2f + 2.0f * engine::test::kFrame * static_cast<float>(i), 0, 0);
            if (c.Teleports)
                pusher->GetTransform()->SetPosition(next);
            else
                pusher->RB()->MovePosition(next);
            Frame();
            touched = World().GetPool<PhysicCollisionData>().Count() > 0;
            Systems->Run();
            ClearEvents();
            requests = TakeRequests();
        }
        ASSERT_TRUE(touched);
        ExpectDamage(DamageTo(requests, unit), c.ToUnit, "unit");
        Remove(pusher->GetGameObject());
        Remove(unit->GetGameObject());
    }
}

TEST_F(PhysicDamage, ThePlayerNeitherDealsNorTakesImpactDamage) {
    struct Case {
        const char* Name;
        bool CrateIsPlayer;  // the moving one
        bool UnitIsPlayer;   // the one at rest
        size_t Requests;
    };
    const Case cases[] = {
        {"no player", false, false, 2},
        {"the player struck", false, true, 0},
        {"the player striking", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* crate = Box("Crate", {-1.5f, 0, 0}, 10.0f);
        GameObject* unit = Box("Unit", {0, 0, 0}, 50.0f);
        for (GameObject* object : {crate, unit}) object->AddComponent<Health>();
        if (c.CrateIsPlayer) crate->AddComponent<Player>();
        if (c.UnitIsPlayer) unit->AddComponent<Player>();
        Collect(crate)->RB()->SetVelocity({12, 0, 0});
        Collect(unit);
        const std::vector<Request> requests = RunUntilContact();
        EXPECT_EQ(requests.size(), c.Requests);
        // The collision itself did happen: the crate was stopped or turned back.
        EXPECT_LT(crate->GetComponent<Rigidbody>()->Velocity().x, 11.0f);
        Remove(crate);
        Remove(unit);
    }
}

TEST_F(PhysicDamage, IgnoreFloorCollisionDamageShieldsOnlyFromFloorLayerBodies) {
    struct Case {
        const char* Name;
        bool Shielded;
        int StrikerLayer;
        uint32_t FloorMask;
        std::optional<float> ToTarget;
    };
    // A flying body of mass 10 at 12 m/s into a target of mass 50; the striker has no Health.
    const Case cases[] = {
        {"shielded, floor body", true, 6, 64u, std::nullopt},
        {"shielded, other body", true, 0, 64u, 14.4f},
        {"not shielded, floor body", false, 6, 64u, 14.4f},
        {"shielded, a layer the settings name a floor", true, 7, 64u | 128u, std::nullopt},
        {"shielded, layer 6 once the settings drop it", true, 6, 128u, 14.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings().floorLayerForIgnoreDamage = LayerMask{c.FloorMask};
        GameObject* target = Box("Target", {0, 0, 0}, 50.0f);
        target->AddComponent<Health>();
        if (c.Shielded) target->AddComponent<IgnoreFloorCollisionDamage>();
        CollisionCollector* shielded = Collect(target);
        GameObject* striker = Box("Striker", {-1.5f, 0, 0}, 10.0f);
        striker->SetLayer(c.StrikerLayer);
        Collect(striker)->RB()->SetVelocity({12, 0, 0});
        const std::vector<Request> requests = RunUntilContact();
        ExpectDamage(DamageTo(requests, shielded), c.ToTarget, "target");
        Remove(target);
        Remove(striker);
    }
}

TEST_F(PhysicDamage, TwoPhysicsStepsInOneFrameDeliverTheImpactsOfBoth) {
    // Two steps a frame; the far crate starts one step's travel farther off than the near one, so
    // its pair touches one step later: here the second step of the frame in which the near pair
    // touches in the first.
    Time::SetFixedDeltaTime(engine::test::kFrame / 2);
    const float stepTravel = 12.0f * engine::test::kFrame / 2;
    CollisionCollector* nearUnit = Hurtable("NearUnit", {0, 0, 0}, 50.0f);
    CollisionCollector* farUnit = Hurtable("FarUnit", {0, 0, 10}, 50.0f);
    Hurtable("NearCrate", {-1.6f - stepTravel, 0, 0}, 10.0f, {12, 0, 0});
    Hurtable("FarCrate", {-1.6f - 2 * stepTravel, 0, 10}, 10.0f, {12, 0, 0});
    int step = 0;
    GameObject::Create("clock")->AddComponent<StepClock>(step);
    auto* nearTouch = nearUnit->GetGameObject()->AddComponent<TouchStep>(step);
    auto* farTouch = farUnit->GetGameObject()->AddComponent<TouchStep>(step);

    std::vector<Request> requests;
    int stepsBefore = 0;
    for (int i = 0; i < 30 && requests.empty(); ++i) {
        stepsBefore = step;
        requests = RunFrame();
    }
    // Both pairs touched in the frame that made the requests, in its two different steps.
    ASSERT_EQ(farTouch->Step, nearTouch->Step + 1);
    ASSERT_GT(nearTouch->Step, stepsBefore);
    ASSERT_LE(farTouch->Step, step);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NEAR(DamageTo(requests, nearUnit).value_or(0.0f), 14.4f, 1e-3f);
    EXPECT_NEAR(DamageTo(requests, farUnit).value_or(0.0f), 14.4f, 1e-3f);
}
