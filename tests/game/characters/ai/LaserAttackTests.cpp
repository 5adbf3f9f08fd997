// The laser attack on a small world with physics: it deals its first damage in its first update
// and then every DamageCooldown seconds (0.125 s: every 8 frames of 1/64 s), to whatever with a
// Health its ray hits first (not only the target, and nobody behind a wall without one); the beam
// ends where the ray hits and goes off when the attack ends.
#include "BehaviourTestSupport.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/LineRenderer.h"
#include "game/characters/ai/behaviours/LaserAttackBehaviour.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class LaserAttackTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UnitAttackTargetsSystem>();
        Systems->Add<UnitCanAttackSystem>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Init();
    }
    struct Turret {
        AIUnit Unit;
        Laser* Beam = nullptr;
    };
    // A turret at `at` facing +Z whose beam starts 1 up; [LaserAttack] (nothing to play until it can attack).
    Turret MakeTurret(glm::vec3 at) {
        GameObject* beamObject = GameObject::Create("Beam");
        beamObject->GetTransform()->SetPosition(at + glm::vec3(0, 1, 0));
        beamObject->AddComponent<LineRenderer>()->SetEnabled(false);
        auto* beam = beamObject->AddComponent<Laser>();
        GameObject* hitEffect = GameObject::Create("Hit");
        beam->_hitEffect = hitEffect->GetTransform();

        AIUnitPlan plan{.Name = "Turret", .Position = at};
        auto laser = std::make_unique<AI::Behaviours::LaserAttack>();
        laser->DamageCooldown = 0.125f;
        laser->AttackTriggerName = "Fire";
        laser->Laser = beam;
        plan.Behaviours.push_back(std::move(laser));
        AIUnit unit = MakeAIUnit(std::move(plan));
        beamObject->GetTransform()->SetParent(unit.Object->UnitView()->GetTransform(), true);
        return {unit, beam};
    }
    // A solid 1 × 2 × 1 box standing at `at`, with a Health on it (or on its parent) when asked.
    int Box(const std::string& name, glm::vec3 at, bool withHealth, bool healthOnParent = false) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize({1, 2, 1});
        box->SetCenter({0, 1, 0});
        if (!withHealth) return -1;
        GameObject* owner = object;
        if (healthOnParent) {
            owner = GameObject::Create(name + "Owner");
            owner->GetTransform()->SetPosition(at);
            object->GetTransform()->SetParent(owner->GetTransform(), true);
        }
        owner->AddComponent<Health>()->_maxHp = 10;
        EcsFactory::RegisterInEcs(owner, World());
        return owner->GetComponent<Health>()->EcsEntity();
    }
    // A Player-side target standing at `at`, aimed at 1 up, with a solid body.
    int Target(glm::vec3 at) {
        const int target = MakeTarget("Player", at, BattleSide::Player);
        GameObject* object = World().GetPool<RefComponent<Targetable>>().Get(target).Value->GetGameObject();
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize({1, 2, 1});
        box->SetCenter({0, 1, 0});
        GameObject* aim = GameObject::Create("Aim");
        aim->GetTransform()->SetPosition(at + glm::vec3(0, 1, 0));
        object->GetComponent<Targetable>()->_aimPoint = aim->GetTransform();
        return target;
    }
};

}  // namespace

TEST_F(LaserAttackTest, HitsInItsFirstUpdateThenEveryEightFrames) {
    Turret turret = MakeTurret({0, 0, 0});
    const int player = Target({0, 0, 1.5f});
    std::vector<int> hitFrames;
    for (int frame = 0; frame < 25; ++frame) {
        Step();
        if (frame == 0) {
            ASSERT_NE(Current<LaserAttackBehaviour>(turret.Unit), nullptr);
        }
        const std::vector<DamageRequest> requests = DamageRequests();
        if (!requests.empty()) {
            hitFrames.push_back(frame);
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].To, player);
            EXPECT_FLOAT_EQ(requests[0].Value, 1.0f);
            EXPECT_EQ(requests[0].Reason, DamageReason::Unit);
        }
        DeleteDamageRequests();
    }
    EXPECT_EQ(hitFrames, (std::vector<int>{0, 8, 16, 24}));
}

TEST_F(LaserAttackTest, HurtsWhateverWithAHealthItsRayHitsFirst) {
    struct Case {
        const char* Name;
        bool Blocker;        // a box between the turret and the target
        bool BlockerHealth;  // with a Health
        bool OnParent;       // on its parent object
        bool TargetHurt;
        bool BlockerHurt;
    };
    const std::vector<Case> cases = {
        {"clear line", false, false, false, true, false},
        {"bystander with a health", true, true, false, false, true},
        {"health on the collider's parent", true, true, true, false, true},
        {"wall without a health", true, false, false, false, false},
    };
    float x = 0.0f;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        x += 40.0f;  // far beyond every other turret's reach
        MakeTurret({x, 0, 0});
        const int player = Target({x, 0, 1.8f});
        const int blocker =
            test.Blocker ? Box("Blocker", {x, 0, 0.8f}, test.BlockerHealth, test.OnParent) : -1;
        DeleteDamageRequests();
        Step();
        bool targetHurt = false, blockerHurt = false;
        for (const DamageRequest& request : DamageRequests()) {
            targetHurt |= request.To == player;
            blockerHurt |= blocker >= 0 && request.To == blocker;
        }
        EXPECT_EQ(targetHurt, test.TargetHurt);
        EXPECT_EQ(blockerHurt, test.BlockerHurt);
    }
}

TEST_F(LaserAttackTest, TheBeamEndsWhereTheRayHitsAndGoesOffWhenTheAttackEnds) {
    Turret turret = MakeTurret({0, 0, 0});
    const int player = Target({0, 0, 1.5f});
    Step();
    auto* laser = Current<LaserAttackBehaviour>(turret.Unit);
    ASSERT_NE(laser, nullptr);
    ASSERT_TRUE(laser->RaycastHitFound());
    // Level with the aim point: straight ahead into the target's near face at z = 1.
    EXPECT_NEAR(laser->RaycastDirection().z, 1.0f, 1e-5f);
    EXPECT_NEAR(turret.Beam->EndPoint.z, 1.0f, 1e-4f);
    EXPECT_NEAR(turret.Beam->EndPoint.y, 1.0f, 1e-4f);
    EXPECT_TRUE(turret.Beam->IsLaserOn());
    EXPECT_NEAR(turret.Beam->_hitEffect->Position().z, 0.9f, 1e-4f);  // 0.1 off the surface

    // The aim point rises: the beam pitches up towards it.
    World().GetPool<RefComponent<Targetable>>().Get(player).Value->AimPoint()->SetPosition({0, 1.5f, 1.5f});
    Step();
    EXPECT_GT(laser->RaycastDirection().y, 0.0f);
    EXPECT_NEAR(laser->RaycastDirection().y / laser->RaycastDirection().z, 0.5f / 1.5f, 1e-4f);

    MoveTo(player, {0, 0, 5});  // beyond the attack radius
    Step();
    EXPECT_EQ(turret.Unit.Brain->CurrentBehaviour(), nullptr);
    EXPECT_FALSE(turret.Beam->IsLaserOn());
}
