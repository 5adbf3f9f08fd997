// The AI arena's fighters as shipped, built by unit spawning on a small world: their target and
// their ragdoll sit on the body that moves and join the unit's own entity once the body wakes, so
// a unit chasing another goes to where that one stands now; a knocked-down fighter lies with its
// mover locked until its stand-up clip ends, then its brain plays afresh; a dying one leaves its
// ragdoll behind as an object of its own.
#include "../../SystemsTestSupport.h"
#include "UnitTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/RagdollSystems.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/frame/ecs/AnimatorComponent.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class ArenaUnits : public WithSystems<ShippedContentTest> {
protected:
    void SetUp() override {
        WithSystems<ShippedContentTest>::SetUp();
        Facade::SharedData = Shared;
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 2, 200});
        // The unit rows of the sandbox pipeline, in their order.
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UnitAttackTargetsSystem>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Add<UnitRagdollSystem>();
        Systems->DelHere<StopRagdollTag>();
        Systems->Add<StopRagdollSystem>();
        Systems->Add<UpdateSmartRagdollSystem>();
        Systems->DelHere<LockExitRagdoll>();
        Systems->Add<DieWithRagdollSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->DelHere<GameObjectDestroy>();
        Systems->Init();
    }
    void TearDown() override {
        Facade::SharedData.reset();
        WithSystems<ShippedContentTest>::TearDown();
    }
    // An instance of the shipped template; it is built in the next step.
    UnitObject* Spawn(const std::string& path, glm::vec3 at,
                      std::shared_ptr<BehaviourCalls> calls = nullptr) {
        const ObjRef<GameObject> original = Content::LoadTemplate(path);
        EXPECT_TRUE(original) << path;
        if (!original) return nullptr;
        GameObject* copy = Instantiate(original.Get(), at, glm::quat(1, 0, 0, 0));
        auto* unit = copy->GetComponent<UnitObject>();
        // A first behaviour that always plays shows when the brain plays afresh.
        if (calls)
            unit->_unitData.Behaviours.insert(unit->_unitData.Behaviours.begin(),
                                              std::make_unique<CountingBehaviourData>(calls));
        return unit;
    }
    template <class T>
    T* Ref(int entity) {
        auto& pool = World().GetPool<RefComponent<T>>();
        return pool.Has(entity) ? pool.Get(entity).Value.Get() : nullptr;
    }
    int TargetOf(int unit) {
        auto& targets = World().GetPool<AttackTarget>();
        if (!targets.Has(unit)) return -1;
        std::shared_ptr<EcsWorld> world;
        int entity = -1;
        return targets.Get(unit).PackedEntity.Unpack(world, entity) ? entity : -2;
    }
    void InBattle(int entity) { World().GetPool<BattleMode>().Add(entity); }
};

}  // namespace

TEST_F(ArenaUnits, TheirTargetAndRagdollJoinTheUnitsEntityOnTheBodyThatMoves) {
    // The flyer and the turret have no limbs to fall with, but are targeted at their bodies too.
    for (const char* path : {"Units/Flyer", "Units/LaserTurret"}) {
        SCOPED_TRACE(path);
        UnitObject* unit = Spawn(path, {0, 0, 0});
        ASSERT_NE(unit, nullptr);
        Step();
        ASSERT_TRUE(unit->IsEcsInited);
        const Targetable* targetable = Ref<Targetable>(unit->EcsEntity());
        ASSERT_NE(targetable, nullptr);
        EXPECT_EQ(targetable->GetTransform(), unit->UnitPhysics()->GetTransform());
        GameObject::DestroyImmediate(unit->GetGameObject());
    }
    for (const char* path : {"Units/Enemy", "Units/Ally", "Units/Spitter"}) {
        SCOPED_TRACE(path);
        UnitObject* unit = Spawn(path, {0, 0, 0});
        ASSERT_NE(unit, nullptr);
        Step();
        ASSERT_TRUE(unit->IsEcsInited);
        const int entity = unit->EcsEntity();
        Transform* body = unit->UnitPhysics()->GetTransform();
        const Targetable* targetable = Ref<Targetable>(entity);
        ASSERT_NE(targetable, nullptr);
        EXPECT_EQ(targetable->GetTransform(), body);
        EXPECT_NE(targetable->AimPoint(), body);  // the head
        const SmartRagdoll* ragdoll = Ref<SmartRagdoll>(entity);
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_TRUE(ragdoll->HasRagdoll());
        EXPECT_EQ(ragdoll->GetTransform(), body);
        const DieWithRagdoll* dying = Ref<DieWithRagdoll>(entity);
        ASSERT_NE(dying, nullptr);
        EXPECT_TRUE(dying->HasRagdoll());
        // The entity's object is still the unit's root, which death destroys.
        EXPECT_EQ(World().GetPool<GameObjectComponent>().Get(entity).Value.Get(), unit->GetGameObject());
        // Animated, the limbs are kinematic and leave the body alone.
        for (const Rigidbody* limb : unit->UnitView()->GetComponentsInChildren<Rigidbody>())
            EXPECT_TRUE(limb->IsKinematic());
        GameObject::DestroyImmediate(unit->GetGameObject());
    }
}

TEST_F(ArenaUnits, AUnitChasesWhereItsTargetUnitStandsNowNotWhereItStarted) {
    UnitObject* enemy = Spawn("Units/Enemy", {0, 0, 0});
    UnitObject* ally = Spawn("Units/Ally", {0, 0, 8});
    ASSERT_TRUE(enemy && ally);
    Step();
    const int hunter = enemy->EcsEntity();
    const int hunted = ally->EcsEntity();
    InBattle(hunter);
    InBattle(hunted);
    Step();
    ASSERT_EQ(TargetOf(hunter), hunted);

    // The ally's body walks off while its root stays where it was placed.
    Transform* allyBody = ally->UnitPhysics()->GetTransform();
    allyBody->SetPosition({3, 0, 5});
    Step();
    const UnitInfo* info = World().GetPool<Unit>().Get(hunter).UnitInfo.get();
    ASSERT_NE(info, nullptr);
    // The body is 5.83 away, the root 8.
    EXPECT_TRUE(info->IsNearTarget(6.0f));
    EXPECT_FALSE(info->IsNearTarget(5.7f));
    const glm::vec3 chased = enemy->UnitPhysics()->MoveAgent()->TargetPosition();
    EXPECT_NEAR(chased.x, allyBody->Position().x, 1e-3f);
    EXPECT_NEAR(chased.z, allyBody->Position().z, 1e-3f);

    // Out beyond the agro radius of 10 the body is dropped, though the root is within it.
    allyBody->SetPosition({0, 0, 10.5f});
    Step();
    EXPECT_EQ(TargetOf(hunter), -1);
}

TEST_F(ArenaUnits, AKnockedDownFighterLiesLockedUntilItsStandUpEndsAndThenPlaysAfresh) {
    auto calls = std::make_shared<BehaviourCalls>();
    UnitObject* enemy = Spawn("Units/Enemy", {0, 0, 0}, calls);
    ASSERT_NE(enemy, nullptr);
    Step();
    const int entity = enemy->EcsEntity();
    InBattle(entity);
    Step(80);  // older than the 1 s before which no knock holds
    ASSERT_EQ(calls->Play, 1);
    SmartRagdoll* ragdoll = Ref<SmartRagdoll>(entity);
    ASSERT_NE(ragdoll, nullptr);
    AMoveAgent* agent = enemy->UnitPhysics()->MoveAgent();
    Transform* body = enemy->UnitPhysics()->GetTransform();
    Transform* hips = ragdoll->_hipsBoneTransform.Get();
    ASSERT_NE(hips, nullptr);
    const float standingHips = hips->Position().y;

    // What the knock's callers do: tag, then trigger.
    World().GetPool<ActiveRagdollTag>().Add(entity);
    ragdoll->TriggerRagdoll(glm::vec3(0, 0, 300), hips->Position() + glm::vec3(0, 0.3f, 0));
    EXPECT_FALSE(agent->IsLocked());
    int frames = 0;
    int lockedFrames = 0;
    float lowestHips = standingHips;
    float hipsAfterASecond = standingHips;
    while (ragdoll->CurrentState() != SmartRagdollState::Animate && frames < 1000) {
        Step();
        ++frames;
        lockedFrames += agent->IsLocked();
        if (ragdoll->CurrentState() == SmartRagdollState::Ragdoll) {
            lowestHips = std::min(lowestHips, hips->Position().y);
            if (frames == 64) hipsAfterASecond = hips->Position().y;
            // The body the unit moves by lies where the hips lie.
            EXPECT_NEAR(body->Position().x, hips->Position().x, 0.5f) << frames;
            EXPECT_NEAR(body->Position().z, hips->Position().z, 0.5f) << frames;
        }
    }
    // 5 s down, 1 s of blending, then the 1 s stand-up clip, in 1/64 s frames.
    EXPECT_NEAR(frames, 320 + 64 + 64, 3);
    EXPECT_EQ(lockedFrames, frames);
    EXPECT_LT(lowestHips, standingHips - 0.4f);  // it really fell
    // Down within a second: the limbs do not lean on the unit's own body standing among them.
    EXPECT_LT(hipsAfterASecond, 0.4f);
    EXPECT_EQ(calls->Play, 1);

    Step();  // the ragdoll hands over: the active tag gives way to the stop tag
    EXPECT_TRUE(agent->IsLocked());
    EXPECT_FALSE(World().GetPool<ActiveRagdollTag>().Has(entity));
    Step();  // the unit takes it: unlocked, the brain plays again
    EXPECT_FALSE(agent->IsLocked());
    EXPECT_EQ(calls->Play, 2);
    for (const Rigidbody* limb : enemy->UnitView()->GetComponentsInChildren<Rigidbody>())
        EXPECT_TRUE(limb->IsKinematic());
}

TEST_F(ArenaUnits, ADyingFighterLeavesItsRagdollAsAnObjectOfItsOwn) {
    UnitObject* enemy = Spawn("Units/Enemy", {2, 0, 0});
    ASSERT_NE(enemy, nullptr);
    Step(2);
    const int entity = enemy->EcsEntity();
    const ObjRef<GameObject> root(enemy->GetGameObject());
    const ObjRef<GameObject> view(enemy->UnitView()->GetGameObject());
    World().GetPool<GameObjectDestroy>().Add(entity);
    Step(2);
    EXPECT_FALSE(root);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(view->GetTransform()->Position().x, 2.0f, 0.05f);
    EXPECT_FALSE(view->GetComponent<Animator>()->Enabled());
    for (const Rigidbody* limb : view->GetComponentsInChildren<Rigidbody>()) EXPECT_FALSE(limb->IsKinematic());
    bool found = false;
    auto& lives = World().GetPool<LifeTime>();
    for (int e : World().Filter<GameObjectComponent>().Inc<LifeTime>().End())
        if (World().GetPool<GameObjectComponent>().Get(e).Value.Get() == view.Get()) {
            found = true;
            EXPECT_FLOAT_EQ(lives.Get(e).total, 3.0f);
        }
    EXPECT_TRUE(found);
}
