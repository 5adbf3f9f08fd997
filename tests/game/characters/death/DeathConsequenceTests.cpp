// What a death leaves behind, through the death group's systems on a small world: the explosion
// that hurts each health in reach once (applied next frame) and pushes characters and bodies, the
// chain of explosions frame by frame, the death spawn that no opt-out stops, the death effect that
// removes itself after its life and shows unparented when its parent has gone, and the floating
// damage number.
#include "../../SystemsTestSupport.h"
#include "../../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/death/DeathComponents.h"
#include "game/characters/death/DieDamageSystem.h"
#include "game/characters/death/DieEffectSystem.h"
#include "game/characters/death/DieSpawnObjectSystem.h"
#include "game/characters/death/FlyDamageSystem.h"
#include "game/characters/death/SpawnEffectSystem.h"
#include "game/characters/health/Health.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ui/FlyText.h"
#include "game/services/audio/AudioComponents.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class DeathConsequences : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        // The physics world is a singleton, so its layer matrix is put back to the default and one
        // test's layers do not decide which bodies another test's explosion or contacts can reach.
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
        Facade::SharedData = Shared;
    }
    void TearDown() override {
        GameSystemsTest::TearDown();
        // Loaded templates stay in the content cache, so it is emptied here; otherwise a later
        // test that writes a file of the same name could be handed the old template.
        Content::ClearCache();
    }
    // The death group and what follows it, in the sandbox's order.
    void Pipeline() {
        Systems->Add<DamageSystem>();
        Systems->Add<StandInSystem>([this](EcsSystems&) { Requests = Damages(); });
        // Requests are erased right after the damage step, before DieDamageSystem runs. An
        // explosion's own requests therefore outlive the run and are applied by the next one.
        // Moving this line below DieDamageSystem would delete them before they hurt anything.
        Systems->DelHere<DamageComponent>();
        Systems->Add<HealthLossCheckSystem>();
        // Lifetimes are counted before SpawnEffectSystem creates the frame's effects, so a new
        // effect loses no life in the run that makes it.
        Systems->Add<LifeTimeComponentSystem>();
        Systems->DelHere<WasDamage>();
        Systems->Add<DieDamageSystem>();
        Systems->Add<DieSpawnObjectSystem>();
        Systems->Add<DieEffectSystem>();
        // Must stand after the systems that ask for sounds and effects and before the steps that
        // remove those requests and the destroyed objects. Any later, the counts would be zero and
        // the names could no longer be read.
        Systems->Add<StandInSystem>([this](EcsSystems&) {
            for (int e : World().Filter<GameObjectDestroy>().End()) Dead.push_back(Name(e));
            Sounds = World().GetPool<Audio::SpawnSound>().Count();
            Effects = World().GetPool<SpawnEffect>().Count();
        });
        Systems->Add<SpawnEffectSystem>();
        Systems->DelHere<Audio::SpawnSound>();
        Systems->DelHere<SpawnEffect>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->DelHere<GameObjectDestroy>();
        Systems->Init();
    }
    // One whole frame: the engine's frame first, then the systems. Dead is cleared here only, so a
    // test that calls Systems->Run() directly adds to the names already collected.
    void Step() {
        Dead.clear();
        Frame();
        Systems->Run();
    }
    // Gives "?" for an entity that has no game object component, or whose object has already gone,
    // so a mark on such an entity still shows up in Dead.
    std::string Name(int entity) {
        auto& objects = World().GetPool<GameObjectComponent>();
        const GameObject* o = objects.Has(entity) ? objects.Get(entity).Value.Get() : nullptr;
        return o ? o->Name() : "?";
    }
    // Called between runs, this sees the requests that were made after the pipeline's DelHere and
    // are waiting for the next damage step.
    std::vector<DamageComponent> Damages() {
        std::vector<DamageComponent> out;
        for (int e : World().Filter<DamageComponent>().End())
            out.push_back(World().GetPool<DamageComponent>().Get(e));
        return out;
    }
    GameObject* Object(const std::string& name, glm::vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        return o;
    }
    // A barrel that explodes when it dies.
    GameObject* Barrel(const std::string& name, glm::vec3 at, float damage, float radius, float hp = 1.0f) {
        GameObject* o = Object(name, at);
        o->AddComponent<BoxCollider>();
        // Health is set before Register, as throughout these tests. With the default of 1, a
        // single hit of 20 is enough to kill a barrel and set it off in turn.
        o->AddComponent<Health>()->_maxHp = hp;
        DieDamageComponent* boom = o->AddComponent<DieDamageComponent>();
        boom->Damage = damage;
        boom->DamageRadius = radius;
        return o;
    }
    // The entity id is read back from an AEcsComponent on the object, so the object must carry at
    // least one, such as Health or DieDamageComponent, before this is called.
    int Register(GameObject* o) {
        EcsFactory::RegisterInEcs(o, World());
        return o->GetComponent<AEcsComponent>()->EcsEntity();
    }
    // Marks the entity as dying without any loss of health, so the death systems react in the next
    // Systems->Run() with no damage request involved.
    void Kill(int entity) { World().GetPool<GameObjectDestroy>().Add(entity); }

    std::vector<DamageComponent> Requests;
    std::vector<std::string> Dead;
    size_t Sounds = 0;
    size_t Effects = 0;
};

}  // namespace

TEST_F(DeathConsequences, AnExplosionHurtsABodyWithThreeCollidersInReachOnceAndNextFrame) {
    Pipeline();
    const int barrel = Register(Barrel("Barrel", {0, 0, 0}, 20, 5));
    GameObject* unit = Object("Unit", {2, 0, 0});
    unit->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Health* health = unit->AddComponent<Health>();
    health->_maxHp = 50;
    // Three separate colliders under one body, all within the radius of 5: the farthest centre, at
    // (2, 1.2, 0), is about 2.3 away. Counting per collider would give three requests instead of
    // one.
    for (float y : {0.0f, 0.6f, 1.2f}) {
        GameObject* part = Object("Part", {2, y, 0});
        part->GetTransform()->SetParent(unit->GetTransform(), true);
        part->AddComponent<SphereCollider>()->SetRadius(0.3f);
    }
    const int target = Register(unit);
    Frame();
    Kill(barrel);
    Systems->Run();
    std::vector<DamageComponent> made = Damages();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].To.Id, target);
    // The full 20 arrives although the unit stands 2 away from the centre; the value is not
    // reduced by distance here.
    EXPECT_EQ(made[0].Value, 20.0f);
    EXPECT_EQ(made[0].Reason, DamageReason::Unknown);
    EXPECT_EQ(health->CurrentHp(), 50.0f);  // not yet: the next frame's damage step applies it
    Step();
    EXPECT_EQ(health->CurrentHp(), 30.0f);
}

TEST_F(DeathConsequences, ABodyWithHealthIsPushedOncePerColliderWhenTheExplosionDoesNoDamage) {
    Pipeline();
    struct Case {
        int Colliders;
        bool WithHealth;
    };
    std::vector<float> speeds;
    for (const Case c : {Case{1, true}, Case{3, true}, Case{3, false}}) {
        GameObject* barrelObject = Barrel("Barrel", {0, 0, 0}, 0, 5);
        DieDamageComponent* boom = barrelObject->GetComponent<DieDamageComponent>();
        boom->Force = 4;
        // A velocity change does not depend on the body's mass, so the speeds of the three cases
        // can be compared directly.
        boom->ForceMode = ForceMode::VelocityChange;
        const int barrel = Register(barrelObject);
        GameObject* crate = Object("Crate", {3, 0, 0});
        Rigidbody* body = crate->AddComponent<Rigidbody>();
        // Without gravity the push is the only source of speed, which lets the last case demand
        // exactly zero.
        body->SetUseGravity(false);
        if (c.WithHealth) crate->AddComponent<Health>()->_maxHp = 5;
        // The spheres all sit at the same point, so each one receives the same push and three of
        // them should add up to three times the speed of one.
        for (int i = 0; i < c.Colliders; ++i) {
            GameObject* part = Object("Part", {3, 0, 0});
            part->GetTransform()->SetParent(crate->GetTransform(), true);
            part->AddComponent<SphereCollider>()->SetRadius(0.4f);
        }
        if (c.WithHealth) Register(crate);
        Frame();
        Kill(barrel);
        Systems->Run();
        EXPECT_TRUE(Damages().empty());
        // The push was given during the run above; the physics in this frame turns it into the
        // velocity read next.
        Step();
        speeds.push_back(glm::length(body->Velocity()));
        // The crate is removed at once, and a frame is run, so that the next case does not have
        // two crates in reach.
        Object::DestroyImmediate(crate);
        Frame();
    }
    EXPECT_GT(speeds[0], 0.5f);
    EXPECT_NEAR(speeds[1], 3.0f * speeds[0], 0.05f * speeds[0]);
    EXPECT_EQ(speeds[2], 0.0f);  // nothing without a health is pushed
}

TEST_F(DeathConsequences, ASecondBarrelSetOffByTheFirstGoesOffOneFrameLater) {
    Pipeline();
    const int first = Register(Barrel("First", {0, 0, 0}, 20, 5));
    // 4 from the first barrel and so within its radius of 5, while Far is 12 from the first and 8
    // from this one.
    Register(Barrel("Second", {4, 0, 0}, 20, 5));
    GameObject* far = Barrel("Far", {12, 0, 0}, 20, 5);
    Register(far);
    Frame();
    Kill(first);
    Systems->Run();
    EXPECT_EQ(Dead, std::vector<std::string>{"First"});
    // This run's damage step applies the 20 to Second's health of 1, the health check marks it
    // dead, and DieDamageSystem sets it off, all in the same run. Its own requests wait for the
    // next Step.
    Step();
    EXPECT_EQ(Dead, std::vector<std::string>{"Second"});
    Step();
    EXPECT_TRUE(Dead.empty());  // 8 from the second one: out of reach
    EXPECT_NE(GameObject::Find("Far"), nullptr);
}

TEST_F(DeathConsequences, ACharacterInReachIsPushedThroughItsForceAwayFromTheCentre) {
    Pipeline();
    GameObject* barrelObject = Barrel("Barrel", {0, 0, 0}, 0, 5);
    barrelObject->GetComponent<DieDamageComponent>()->CharacterAddVelocity = 15;
    // Large on purpose in effect: if the body force reached the character as well, the velocity
    // check at the end could not miss it.
    barrelObject->GetComponent<DieDamageComponent>()->Force = 1000;
    const int barrel = Register(barrelObject);
    // Exactly 5 from the barrel, in the direction (0.6, 0, 0.8). At a strength of 15 that gives
    // the expected push of (9, 0, 12), with no weakening by distance.
    GameObject* hero = Object("Hero", {3, 0, 4});
    hero->AddComponent<CapsuleCollider>();
    Rigidbody* body = hero->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    hero->AddComponent<Health>();
    CharacterMovement* movement = hero->AddComponent<CharacterMovement>();
    Register(hero);
    Frame();
    Kill(barrel);
    Systems->Run();
    EXPECT_NEAR(glm::length(movement->Force), 15.0f, 1e-4f);
    EXPECT_NEAR(movement->Force.x, 9.0f, 1e-3f);
    EXPECT_NEAR(movement->Force.z, 12.0f, 1e-3f);
    // Runs the physics, so that a force wrongly given to the body would have become velocity by
    // now.
    Frame();
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));  // no physics force on a character
}

TEST_F(DeathConsequences, TheDeathSpawnComesOneAboveEvenWithEveryOptOut) {
    Write("Loot.json", R"({"name": "Loot", "components": [{"$type": "Health"}]})");
    Write("Junk.json", R"({"name": "Junk"})");
    // A weight of 0 against a weight of 1 leaves Loot as the only possible pick, so the random
    // choice cannot change the result.
    Write("Box.json", R"({"name": "Box", "components": [{"$type": "DieSpawnObjectComponent",
        "SpawnPrefabWeightDatas": [{"_weight": 0, "Value": {"$template": "Junk"}},
                                   {"_weight": 1, "Value": {"$template": "Loot"}}]}]})");
    Pipeline();
    const GameObject* prefab = Content::LoadTemplate("Box").Get();
    ASSERT_NE(prefab, nullptr);
    GameObject* box = Instantiate(prefab, glm::vec3(2, 3, 4), glm::quat(1, 0, 0, 0));
    const int entity = Register(box);
    Frame();
    Kill(entity);
    // The opt-outs are added before the run, so each death system finds them together with the
    // death mark.
    World().GetPool<DieWithoutDamage>().Add(entity);
    World().GetPool<DieWithoutEffect>().Add(entity);
    World().GetPool<DieWithoutRagdoll>().Add(entity);
    World().GetPool<DieWithoutRayFire>().Add(entity);
    Systems->Run();
    GameObject* loot = GameObject::Find("Loot(Clone)");
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->GetTransform()->Position(), glm::vec3(2, 4, 4));
    // The spawned clone must be registered in the ECS as well, not merely instantiated; its Health
    // shows that.
    EXPECT_TRUE(loot->GetComponent<Health>()->IsEcsInited);
    EXPECT_EQ(GameObject::Find("Junk(Clone)"), nullptr);
}

TEST_F(DeathConsequences, AnEffectThatRemovesItselfIsThereUntilItsLifeIsCounted) {
    Write("Smoke.json", R"({"name": "Smoke"})");
    Write("Bang.json",
          R"({"name": "Bang", "components": [{"$type": "LifeTimeComponent", "_lifeTime": 30}]})");
    Pipeline();
    // Smoke has no lifetime of its own and Bang's template says 30 seconds. Both must end after
    // the 2 seconds in the request, so the request's value wins over the template's.
    for (const char* prefabName : {"Smoke", "Bang"}) {
        SCOPED_TRACE(prefabName);
        SpawnEffectData data;
        data.Prefab = Content::LoadTemplate(prefabName);
        data.NeedDestroy = true;
        data.LifeTime = 2.0f;
        EcsFactory::CreateSpawnEffect(data, {1, 2, 3}, glm::quat(1, 0, 0, 0));
        Step();
        // The reference turns empty once the object is destroyed, which the loops below rely on; a
        // raw pointer could not tell.
        const ObjRef<GameObject> effect(GameObject::Find(std::string(prefabName) + "(Clone)"));
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetTransform()->Position(), glm::vec3(1, 2, 3));
        int frames = 1;
        // The life counts from the frame after the effect appears; 1.9 s later it is still there.
        while (frames < 122) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(effect);
        // The extra Frame() runs no systems, so each pass still counts one frame of life. The
        // limit of 200 ends the loop if the effect is never removed.
        while (effect && frames < 200) {
            Step();
            Frame();  // the deferred destroy
            ++frames;
        }
        EXPECT_FALSE(effect);
        // One frame for the effect to appear and 128 counted ones for its 2 seconds.
        EXPECT_EQ(frames, 129);
    }
}

TEST_F(DeathConsequences, AnEffectFollowsALiveParentAndShowsUnparentedWhenItHasGone) {
    Write("Spark.json", R"({"name": "Spark"})");
    Pipeline();
    SpawnEffectData data;
    data.Prefab = Content::LoadTemplate("Spark");
    // The live parent comes first because its spark disappears with it, so the second pass cannot
    // find an old clone by name.
    for (const bool parentAlive : {true, false}) {
        SCOPED_TRACE(parentAlive);
        GameObject* owner = Object("Owner", {5, 0, 0});
        owner->AddComponent<Health>();
        const int entity = Register(owner);
        EcsFactory::CreateSpawnEffect(data, {5, 1, 0}, glm::quat(1, 0, 0, 0), owner->GetTransform(), entity);
        // The owner goes after the effect was requested but before the effect system runs, so the
        // request is left holding a parent that no longer exists.
        if (!parentAlive) {
            std::unordered_set<int> destroyed;
            EcsFactory::Destroy(entity, World(), destroyed, true);
        }
        Step();
        GameObject* spark = GameObject::Find("Spark(Clone)");
        ASSERT_NE(spark, nullptr);
        // The requested position is in world space even under a parent: taken as local to the
        // owner at (5, 0, 0), it would come out at (10, 1, 0).
        EXPECT_EQ(spark->GetTransform()->Position(), glm::vec3(5, 1, 0));
        // The owner pointer may be dangling in the second pass, so it is followed only when the
        // parent is alive.
        EXPECT_EQ(spark->GetTransform()->Parent(), parentAlive ? owner->GetTransform() : nullptr);
        if (parentAlive) {
            Kill(entity);
            Step();
            Frame();
            EXPECT_EQ(GameObject::Find("Spark(Clone)"), nullptr);  // it went with its parent
        } else {
            // This spark has no parent to go with and its request set no lifetime, so the test
            // removes it itself.
            Object::DestroyImmediate(spark);
        }
    }
}

TEST_F(DeathConsequences, ADeathEffectWithoutTemplateShowsNothingButTheSoundIsStillAsked) {
    Pipeline();
    GameObject* o = Object("Crate", {0, 0, 0});
    // A sound type is set but no effect prefab, which separates the two requests that a death
    // makes.
    o->AddComponent<DieEffectComponent>()->SoundDataType = SoundDataType("Crash");
    const int entity = Register(o);
    Frame();
    Kill(entity);
    Systems->Run();
    EXPECT_EQ(Sounds, 1u);
    EXPECT_EQ(Effects, 1u);  // asked for, and dropped by the effect system without a template
}

TEST_F(DeathConsequences, TheFloatingNumberShowsTheRequestedValueAboveTheHealthLeft) {
    Write("GameSettings.json", R"({"$type": "GameSettings", "flyTextTime": 0.5, "flyTextStartY": 1,
        "flyTextOffsetY": 1, "flyTextDistScaleMod": 0.05, "flyTextPrefab": {"$template": "FlyDamage"}})");
    Write("FlyDamage.json", R"({"name": "FlyDamage", "id": "self", "components": [
        {"$type": "CanvasGroup"}, {"$type": "Text", "text": "template"},
        {"$type": "FlyText", "canvasGroup": {"$obj": "self", "$comp": "CanvasGroup"},
         "text": {"$obj": "self", "$comp": "Text"},
         "sizeCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]},
         "colorCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]}}]})");
    // Drops the settings already held, so that the file just written is the one used.
    AssetsManager::Reset();
    Systems->Add<DamageSystem>();
    // Has to run between the damage step and the DelHere, while the request still exists to be
    // shown.
    Systems->Add<FlyDamageSystem>();
    Systems->DelHere<DamageComponent>();
    Systems->Init();
    GameObject* o = Object("Target", {0, 0, 0});
    Health* health = o->AddComponent<Health>();
    health->_maxHp = 10;
    const int entity = Register(o);
    // Only 2 health is left when the hit of 7 lands. The text must read -7, the requested value,
    // not the -2 really lost, and the health must stop at 0 rather than reach -5.
    health->SetValue(2);
    EcsFactory::CreateDamageComponent(entity, World(), 7, DamageReason::Projectile);
    Step();
    std::vector<std::string> shown;
    for (FlyText* fly : Object::FindObjectsOfType<FlyText>()) shown.push_back(fly->text->GetText());
    EXPECT_EQ(shown, std::vector<std::string>{"-7"});
    EXPECT_EQ(health->CurrentHp(), 0.0f);
}
