// A fighter listed [PursuitEnemy, SimpleAttack, Wait] driven through its targeting, readiness and
// brain systems at 0.125 s steps: it waits without a target, pursues a far one once the wait ends,
// strikes at its attack clip's "StartAttack" event with one Unit damage request of its Damage
// stat, falls back while the cooldown runs and strikes again only after it; without an animation
// event handler it never strikes. A ranged attack launches its template from the dummy towards
// the target's aim point and the shot is gone once its life ends.
#include "BehaviourTestSupport.h"
#include "engine/content/Content.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"
#include "game/characters/ai/behaviours/SimpleAttackBehaviour.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/projectiles/ProjectileMovementSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

constexpr float kStep = 0.125f;

class SimpleAttackTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UnitAttackTargetsSystem>();
        Systems->Add<UnitCanAttackSystem>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Add<ProjectileMovementSystem>();
        Systems->Add<LifeTimeComponentSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->DelHere<GameObjectDestroy>();
        Systems->Init();
    }
    // The attack clip: the trigger "Attack" enters it; "StartAttack" at 0.25 s, "EndAttack" at 0.5 s.
    static std::vector<AnimatorState> AttackClip() {
        AnimatorState idle;
        idle.Name = "Idle";
        idle.Loop = true;
        AnimatorState attack;
        attack.Name = "Attack";
        attack.Length = 0.75f;
        attack.Trigger = "Attack";
        attack.Next = "Idle";
        attack.Events = {{0.25f, "StartAttack"}, {0.5f, "EndAttack"}};
        return {idle, attack};
    }
    static std::unique_ptr<BehaviourData> Pursuit() {
        auto data = std::make_unique<AI::Behaviours::PursuitEnemy>();
        data->RunTriggerName = "Run";
        return data;
    }
    static std::unique_ptr<AI::Behaviours::SimpleAttack> Attack() {
        auto data = std::make_unique<AI::Behaviours::SimpleAttack>();
        data->AttackTriggerName = "Attack";
        return data;
    }
    static std::unique_ptr<BehaviourData> Wait() {
        auto data = std::make_unique<AI::Behaviours::Wait>();
        data->TriggerName = "Idle";
        return data;
    }
    AIUnit MakeFighter(bool withAnimator) {
        AIUnitPlan plan{.Name = "Zombie", .WithAnimator = withAnimator, .States = AttackClip()};
        plan.Behaviours.push_back(Pursuit());
        plan.Behaviours.push_back(Attack());
        plan.Behaviours.push_back(Wait());
        return MakeAIUnit(std::move(plan), kStep);
    }
};

}  // namespace

TEST_F(SimpleAttackTest, WaitsThenPursuesThenStrikesOncePerCooldown) {
    AIUnit zombie = MakeFighter(true);
    // No target: the wait plays (it started in the frame the brain did).
    EXPECT_NE(Current<WaitBehaviour>(zombie), nullptr);

    const int player = MakeTarget("Player", {0, 0, 8}, BattleSide::Player);
    StepBy(kStep, 2);
    EXPECT_NE(Current<WaitBehaviour>(zombie), nullptr);  // the target does not cut the wait short
    EXPECT_EQ(zombie.Agent->MoveRequests, 0);
    StepBy(kStep);  // the fourth update ends the 0.5 s wait
    StepBy(kStep);
    ASSERT_NE(Current<PursuitEnemyBehaviour>(zombie), nullptr);
    EXPECT_FLOAT_EQ(zombie.Agent->Speed, 5.0f);
    EXPECT_EQ(zombie.Agent->TargetPosition(), glm::vec3(0, 0, 8));
    EXPECT_EQ(zombie.Agent->MoveRequests, 1);

    // It walks at 5 per second; within the attack radius of 2 the attack takes over.
    float firstHit = -1.0f, secondHit = -1.0f;
    float time = 0.0f;
    std::vector<DamageRequest> hits;
    bool fellBack = false;
    while (time < 12.0f) {
        StepBy(kStep);
        time += kStep;
        for (const DamageRequest& request : DamageRequests()) {
            hits.push_back(request);
            (firstHit < 0.0f ? firstHit : secondHit) = time;
        }
        DeleteDamageRequests();
        if (firstHit >= 0.0f && secondHit < 0.0f && Current<WaitBehaviour>(zombie)) fellBack = true;
        if (secondHit >= 0.0f) break;
    }
    ASSERT_EQ(hits.size(), 2u);
    for (const DamageRequest& hit : hits) {
        EXPECT_EQ(hit.To, player);
        EXPECT_FLOAT_EQ(hit.Value, 1.0f);
        EXPECT_EQ(hit.Reason, DamageReason::Unit);
    }
    EXPECT_LE(glm::length(zombie.Body()->Position() - glm::vec3(0, 0, 8)), 2.0f);
    EXPECT_TRUE(fellBack);  // during the cooldown the brain plays the wait
    EXPECT_GE(secondHit - firstHit, 5.0f);
    EXPECT_LT(secondHit - firstHit, 6.0f);
}

TEST_F(SimpleAttackTest, WithoutAnAnimationEventHandlerTheAttackNeverHitsAndPlaysWhileItCanAttack) {
    AIUnit zombie = MakeFighter(false);
    const int player = MakeTarget("Player", {0, 0, 1}, BattleSide::Player);
    StepBy(kStep, 5);  // the first wait ends
    ASSERT_NE(Current<SimpleAttackBehaviour>(zombie), nullptr);
    StepBy(kStep, 80);
    EXPECT_NE(Current<SimpleAttackBehaviour>(zombie), nullptr);
    EXPECT_EQ(Current<SimpleAttackBehaviour>(zombie)->Stage(), SimpleAttackBehaviour::AttackStage::Attack);
    EXPECT_TRUE(DamageRequests().empty());
    // Out of reach it no longer can attack: the pursuit takes over.
    MoveTo(player, {0, 0, 9});
    StepBy(kStep);
    EXPECT_NE(Current<PursuitEnemyBehaviour>(zombie), nullptr);
}

TEST_F(SimpleAttackTest, TheHitComesOnlyInTheAttackStageAndTheEndEventOnlyAfterIt) {
    AIUnit zombie = MakeFighter(false);
    MakeTarget("Player", {0, 0, 1}, BattleSide::Player);
    StepBy(kStep, 5);
    SimpleAttackBehaviour* attack = Current<SimpleAttackBehaviour>(zombie);
    ASSERT_NE(attack, nullptr);
    attack->EndAttack();  // before the hit: ignored
    EXPECT_EQ(attack->Stage(), SimpleAttackBehaviour::AttackStage::Attack);
    zombie.Brain->OnStartAttack();
    zombie.Brain->OnStartAttack();  // a second start event in the same swing deals nothing more
    EXPECT_EQ(DamageRequests().size(), 1u);
    EXPECT_EQ(attack->Stage(), SimpleAttackBehaviour::AttackStage::WaitEnd);
    EXPECT_TRUE(attack->CooldownLogic().IsWait());
    EXPECT_FLOAT_EQ(attack->CooldownLogic().MaxWaitTime(), 5.0f);
    zombie.Brain->OnEndAttack();
    EXPECT_EQ(attack->Stage(), SimpleAttackBehaviour::AttackStage::EndAttack);
    StepBy(kStep);
    EXPECT_NE(Current<WaitBehaviour>(zombie), nullptr);
    // Cleared: it hears the brain's notices no more.
    zombie.Brain->OnStartAttack();
    EXPECT_EQ(DamageRequests().size(), 1u);
}

TEST_F(SimpleAttackTest, ARangedAttackShootsTowardsTheAimPointAndTheShotIsGoneAfterItsLife) {
    Write("Shot.json", R"({"name": "Shot", "components": [
        {"$type": "SphereCollider", "radius": 0.1},
        {"$type": "Rigidbody", "mass": 0.1, "useGravity": false}]})");
    ObjRef<GameObject> shot = Content::LoadTemplate("Shot");
    ASSERT_TRUE(shot);

    AIUnitPlan plan{.Name = "Archer"};
    auto attack = Attack();
    attack->ProjectilePrefab = shot;
    // The shot starts from a dummy 1.5 up and ahead of the unit's origin.
    GameObject* dummy = GameObject::Create("Dummy");
    dummy->GetTransform()->SetPosition({0, 1.5f, 0.5f});
    attack->ProjectileDummy = dummy->GetTransform();
    plan.Behaviours.push_back(std::move(attack));
    AIUnit archer = MakeAIUnit(std::move(plan), kFrameTime);
    const int player = MakeTarget("Player", {0, 0, 1.5f}, BattleSide::Player);
    GameObject* aim = GameObject::Create("Aim");
    aim->GetTransform()->SetPosition({0, 1.5f, 1.5f});
    World().GetPool<RefComponent<Targetable>>().Get(player).Value->_aimPoint = aim->GetTransform();
    StepBy(kFrameTime);
    ASSERT_NE(Current<SimpleAttackBehaviour>(archer), nullptr);

    archer.Brain->OnStartAttack();
    int launched = -1;
    for (int entity = 0; entity < World().GetEntitiesCount(); ++entity)
        if (World().IsEntityAlive(entity) && Has<Projectile>(entity)) launched = entity;
    ASSERT_GE(launched, 0);
    EXPECT_TRUE(DamageRequests().empty());  // the shot deals the damage, not the strike
    const Projectile& projectile = World().GetPool<Projectile>().Get(launched);
    EXPECT_FLOAT_EQ(projectile.Damage, 1.0f);
    EXPECT_EQ(projectile.ProjectileType, ProjectileType::Damage);
    const ProjectilePhysicsMovement& movement = World().GetPool<ProjectilePhysicsMovement>().Get(launched);
    EXPECT_NEAR(movement.StartVelocity.z, 10.0f, 1e-5f);
    EXPECT_NEAR(glm::length(movement.StartVelocity), 10.0f, 1e-5f);
    EXPECT_EQ(movement.StartPosition, glm::vec3(0, 1.5f, 0.5f));
    EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(launched).total, 10.0f);
    ObjRef<GameObject> flying(movement.Transform->GetGameObject());

    StepBy(kFrameTime);
    ASSERT_TRUE(flying);
    EXPECT_NEAR(glm::length(flying->GetComponent<Rigidbody>()->Velocity()), 10.0f, 1e-3f);
    EXPECT_GT(flying->GetTransform()->Position().z, 0.5f);
    // Ten seconds of life: its entity goes in the 640th frame after the launch, its object at
    // that frame's end.
    StepBy(kFrameTime, 10 * 64 - 2);
    EXPECT_TRUE(flying);
    EXPECT_TRUE(World().IsEntityAlive(launched));
    StepBy(kFrameTime);
    EXPECT_FALSE(World().IsEntityAlive(launched));
    StepBy(kFrameTime);
    EXPECT_FALSE(flying);
}

TEST_F(SimpleAttackTest, TheAttacksStartDistanceIsTheAttackRadiusTimesTheSettingsMultiplier) {
    AIUnit zombie = MakeFighter(false);
    auto* attack = dynamic_cast<IAttackBehaviour*>(zombie.Brain->Behaviours()[1].get());
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->StartAttackDistance(), 2.0f * 0.8f);
    WriteSettings(R"("AgroUnitStopDistanceFromAttackRadiusMultiplier": 0.5)");
    EXPECT_FLOAT_EQ(attack->StartAttackDistance(), 2.0f * 0.5f);
    // Ready exactly when available.
    EXPECT_FALSE(attack->ReadyToUse());
    MakeTarget("Player", {0, 0, 1}, BattleSide::Player);
    StepBy(kStep);
    EXPECT_TRUE(attack->ReadyToUse());
}
