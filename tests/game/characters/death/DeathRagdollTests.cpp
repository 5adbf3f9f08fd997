// Ragdolls and fragments a death or a heavy hit leaves: the death ragdoll that lives on as an
// entity of its own for its time (none when the death opts out), the player's death ragdoll and
// the death camera of the scenario modes, the knock by a heavy hit that comes with a collision,
// the broken crate's fragments, and the single-layer record.
#include "../../SystemsTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/characters/death/DamageCollisionRagdollSystem.h"
#include "game/characters/death/Destroyable.h"
#include "game/characters/death/DestroyableRayFireSystem.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/RagdollHolder.h"
#include "game/characters/ragdoll/RagdollSystems.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/frame/ecs/AnimatorComponent.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/world/hideandseek/HideAndSeekData.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Each test adds the systems it needs, initialises them, builds an object, registers it, marks its
// entity for death or damage and calls Systems->Run. Results are read in two stages: what the
// systems did is visible straight after the run, while game objects they destroy stay until the
// next Frame. The order in which systems are added is the order they run in, and it matters below.
class DeathRagdolls : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        // The physics world is one shared instance, so the matrix goes back to a
        // default-constructed one here. Otherwise layer collisions set by an earlier test would
        // carry over.
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
        Facade::SharedData = Shared;
    }
    void TearDown() override {
        GameSystemsTest::TearDown();
        // The content cache is static and outlives the fixture, so it is emptied to keep this
        // test's settings out of the next one.
        Content::ClearCache();
    }
    // The given text is pasted after a comma and closed with a brace, so it must hold at least one
    // JSON member. Tests with nothing to set pass a filler, which gives {"$type": ...,
    // "RagdollConfig": {...}, "Unused": 0}.
    void Settings(const std::string& fields) {
        Write("GameSettings.json", R"({"$type": "GameSettings", "RagdollConfig": {"$type": "RagdollConfig",
            "DetectCollisionRagdollLayer": 1}, )" +
                                       fields + "}");
        // Both resets must follow the write: settings loaded before it would otherwise be served
        // again in place of the new file.
        AssetsManager::Reset();
        Content::ClearCache();
    }
    // A character whose "Model" child holds the ragdoll's one body.
    GameObject* Character(const std::string& name, glm::vec3 at) {
        // The root comes back unregistered, so that the caller can add its own components first
        // and then call RegisterInEcs on the whole object.
        GameObject* root = GameObject::Create(name);
        root->GetTransform()->SetPosition(at);
        GameObject* model = GameObject::Create(name + "Model");
        model->GetTransform()->SetParent(root->GetTransform(), false);
        model->AddComponent<Animator>()->HipsBone = "Hips";
        model->AddComponent<RagdollHolder>();
        GameObject* hips = GameObject::Create("Hips");
        hips->GetTransform()->SetParent(model->GetTransform(), false);
        // With the root at (4, 0, 0) this puts the hips at (4, 1, 0) in the world, since the model
        // sits at the root's origin.
        hips->GetTransform()->SetLocalPosition({0, 1, 0});
        hips->AddComponent<BoxCollider>();
        // The tests that use this character build no floor, so a body under gravity would keep
        // falling once physics has it.
        hips->AddComponent<Rigidbody>()->SetUseGravity(false);
        return root;
    }
    // This only marks the entity. The death itself is worked out in the next run of the systems,
    // so further tags can still be added in between.
    void Kill(int entity) { World().GetPool<GameObjectDestroy>().Add(entity); }
};

}  // namespace

TEST_F(DeathRagdolls, ADeathRagdollLivesOnByItselfForItsTimeAndNoneIsLeftWhenTheDeathOptsOut) {
    Settings(R"("Unused": 0)");
    Systems->Add<LifeTimeComponentSystem>();
    // It must run before GameObjectDestroySystem: the model has to be cut loose while the unit
    // still exists, or it would be destroyed as the unit's child. The tag is deleted last so that
    // both systems see it.
    Systems->Add<DieWithRagdollSystem>();
    Systems->Add<GameObjectDestroySystem>();
    Systems->DelHere<GameObjectDestroy>();
    Systems->Init();
    for (const bool optOut : {false, true}) {
        SCOPED_TRACE(optOut);
        GameObject* unit = Character("Unit", {4, 0, 0});
        unit->AddComponent<Health>();
        unit->AddComponent<DieWithRagdoll>();
        unit->AddComponent<AnimatorComponent>();
        EcsFactory::RegisterInEcs(unit, World());
        const int entity = unit->GetComponent<DieWithRagdoll>()->EcsEntity();
        // The reference is taken before the death because it turns false once the object is
        // destroyed, where a plain pointer would dangle.
        const ObjRef<GameObject> model(GameObject::Find("UnitModel"));
        Step();
        Kill(entity);
        // The opt-out has to be on the entity before the run that handles the death, as the
        // decision about the ragdoll falls in that run.
        if (optOut) World().GetPool<DieWithoutRagdoll>().Add(entity);
        Systems->Run();
        Frame();  // the deferred destroy of the unit
        EXPECT_EQ(GameObject::Find("Unit"), nullptr);
        if (optOut) {
            // Nobody detached the model this time, so it went down with its parent.
            EXPECT_FALSE(model);
            continue;
        }
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetTransform()->Parent(), nullptr);
        // The model's local position is zero and its x of 4 came from the unit. Detaching must
        // therefore keep the world position; keeping the local one would throw the ragdoll to x =
        // 0.
        EXPECT_NEAR(model->GetTransform()->Position().x, 4.0f, 1e-5f);
        EXPECT_FALSE(model->GetComponentInChildren<Rigidbody>()->IsKinematic());
        EXPECT_FALSE(model->GetComponent<Animator>()->Enabled());  // the limbs are physics' now
        int steps = 0;
        // The limit is about twice the expected count, so a ragdoll that is never destroyed fails
        // the count below and does not hang the test.
        while (model && steps < 400) {
            Step();
            ++steps;
        }
        // 3 s of life from the death frame, then the end-of-frame destroy.
        EXPECT_EQ(steps, 193);
    }
}

// The cases show that damage and collision are both needed in the same run: with 10 maximum
// health, 1.99 damage is too little even with a collision, and 2.0 is enough but does nothing
// without one.
TEST_F(DeathRagdolls, AHeavyHitThatComesWithACollisionKnocksTheCharacterDown) {
    Settings(R"("Unused": 0)");
    Systems->Add<DamageCollisionRagdollSystem>();
    // Damage and collision data last for one run, so what one case puts in cannot knock down the
    // unit of the next.
    Systems->DelHere<DamageComponent>();
    Systems->DelHere<PhysicCollisionData>();
    Systems->Init();
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>();
    // The wall is only the other party named in the collision data, and all cases share it.
    CollisionCollector* wallCollector = wall->AddComponent<CollisionCollector>();
    EcsFactory::RegisterInEcs(wall, World());
    struct Case {
        float Value;
        bool Collision;
        bool Knocked;
    };
    for (const Case c : {Case{1.99f, true, false}, Case{2.0f, false, false}, Case{2.0f, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.Value << (c.Collision ? " with" : " without") << " a collision");
        GameObject* unit = Character("Unit", {0, 0, 0});
        unit->AddComponent<BoxCollider>();
        unit->AddComponent<Health>()->_maxHp = 10;
        CollisionCollector* collector = unit->AddComponent<CollisionCollector>();
        SmartRagdoll* ragdoll = unit->AddComponent<SmartRagdoll>();
        EcsFactory::RegisterInEcs(unit, World());
        const int entity = ragdoll->EcsEntity();
        // A ragdoll refuses knocks while it is young. At 64 steps a second, 80 steps make 1.25 s,
        // which is old enough; without them the last case could fail because of age and not
        // because of damage.
        for (int i = 0; i < 80; ++i) Step();  // 1.25 s old
        EcsFactory::CreateDamageComponent(entity, World(), c.Value, DamageReason::Projectile);
        if (c.Collision) {
            // The collision is written by hand as an entity of its own. The unit at the origin and
            // the wall at z = 5 never touch, so physics adds none and the case alone decides
            // whether there is one.
            const int event = World().NewEntity();
            PhysicCollisionData& data = World().GetPool<PhysicCollisionData>().Add(event);
            data.first = ObjRef<CollisionCollector>(collector);
            data.other = ObjRef<CollisionCollector>(wallCollector);
            data.firstEntity.Set(World(), entity);
            data.otherEntity.Set(World(), wallCollector->EcsEntity());
        }
        Systems->Run();
        // State and tag are checked together because they must agree: a limp character without the
        // tag, or a tag on a standing one, would be a half-done knock.
        EXPECT_EQ(ragdoll->CurrentState() == SmartRagdollState::Ragdoll, c.Knocked);
        EXPECT_EQ(World().GetPool<ActiveRagdollTag>().Has(entity), c.Knocked);
        std::unordered_set<int> destroyed;
        // The next case creates another "Unit", so this one is destroyed with its entity and the
        // following Frame carries out the deferred part.
        EcsFactory::Destroy(entity, World(), destroyed, true);
        Frame();
    }
}

TEST_F(DeathRagdolls, ADestroyableBreaksIntoFragmentsOnItsLayerThatFlyOffAndFade) {
    Settings(R"("Unused": 0)");
    Systems->Add<DestroyableRayFireSystem>();
    Systems->Add<GameObjectDestroySystem>();
    Systems->DelHere<GameObjectDestroy>();
    Systems->Init();
    for (const bool withParent : {false, true}) {
        SCOPED_TRACE(withParent);
        GameObject* crate = GameObject::Create("Crate");
        crate->GetTransform()->SetPosition({0, 10, 0});
        GameObject* shell = nullptr;
        Destroyable* destroyable = nullptr;
        if (withParent) {
            // The breakable part sits on a child; the component's own object must go too.
            shell = GameObject::Create("Shell");
            shell->GetTransform()->SetParent(crate->GetTransform(), false);
            shell->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            destroyable = crate->AddComponent<Destroyable>();
            // The part to break is named before registration and death. Without it, as in the
            // other round, the crate's own collider is what breaks.
            destroyable->RFParent = ObjRef<GameObject>(shell);
        } else {
            crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            destroyable = crate->AddComponent<Destroyable>();
        }
        // Layer 7 is not the default 0, so finding it on the fragments proves that it was handed
        // over.
        destroyable->partsLayer.Set(7);
        crate->AddComponent<Health>();
        EcsFactory::RegisterInEcs(crate, World());
        const int entity = destroyable->EcsEntity();
        Step();
        Kill(entity);
        Systems->Run();
        // The entity is gone as soon as the run ends, but the crate's object is only destroyed in
        // the Frame further down.
        EXPECT_FALSE(World().IsEntityAlive(entity));
        std::vector<ObjRef<GameObject>> fragments;
        // Neither crate nor shell has a Rigidbody, so every body found is a fragment. This also
        // relies on the first round leaving none behind, which its last check confirms.
        for (Rigidbody* body : Object::FindObjectsOfType<Rigidbody>()) {
            fragments.emplace_back(body->GetGameObject());
            EXPECT_EQ(body->GetGameObject()->Layer(), 7);
            // The speed is read before any frame passes, so it is the launch speed itself,
            // untouched by gravity or contacts.
            EXPECT_NEAR(glm::length(body->Velocity()), 5.0f, 1e-4f);
        }
        ASSERT_EQ(fragments.size(), 30u);
        Frame();
        EXPECT_EQ(GameObject::Find("Crate"), nullptr);
        EXPECT_EQ(GameObject::Find("Shell"), nullptr);
        // Together with the Frame above this is 65 frames, just over 1 s, by which time the
        // fragments must be gone.
        Frame(64);
        int left = 0;
        for (const auto& f : fragments) left += f ? 1 : 0;
        EXPECT_EQ(left, 0);
    }
}

TEST(SingleLayers, OnlyLayersOneToThirtyOneCanBeSet) {
    struct Case {
        int Set, Index;
        std::uint32_t Mask;
    };
    // An accepted index n gives the mask 1 << n: 8 gives 256 and 31 gives the top bit, 0x80000000.
    // The values 0, 32 and -1 are refused, so index 3 and its mask 8 remain.
    for (const Case c : {Case{8, 8, 256u}, Case{0, 3, 8u}, Case{31, 31, 0x80000000u}, Case{32, 3, 8u},
                         Case{-1, 3, 8u}, Case{1, 1, 2u}}) {
        SCOPED_TRACE(c.Set);
        SingleLayer layer;
        // A known layer is set first, so that a refused value shows up as the old layer being kept
        // and not as some default.
        layer.Set(3);
        layer.Set(c.Set);
        EXPECT_EQ(layer.LayerIndex(), c.Index);
        EXPECT_EQ(layer.Mask(), c.Mask);
    }
}

TEST_F(DeathRagdolls, ThePlayersDeathLeavesARagdollTheDeathCameraWatchesUntilTheRespawn) {
    // The prefab has no bodies, so nothing moves the ragdoll after it is placed and its position
    // can be compared exactly.
    Write("PlayerRagdoll.json", R"({"name": "PlayerRagdoll", "components": [{"$type": "RagdollHolder"}]})");
    Settings(
        R"("PlayerConfig": {"$type": "PlayerConfig", "PlayerRagdollPrefab": {"$template": "PlayerRagdoll"}})");
    Systems->Init();  // this case builds a set of its own for each mode
    for (const bool scenario : {true, false}) {
        SCOPED_TRACE(scenario ? "hide-and-seek" : "Kelto");
        GameObject* sceneObject = GameObject::Create("SceneData");
        // The scene data decides the mode: without it nothing is injected, and the camera must
        // keep priority 0 and follow nobody.
        HideAndSeekSceneData* sceneData =
            scenario ? sceneObject->AddComponent<HideAndSeekSceneData>() : nullptr;
        GameObject* cameraObject = GameObject::Create("DieCamera");
        VirtualCamera* camera = cameraObject->AddComponent<VirtualCamera>();
        camera->Priority = 0;
        if (sceneData) sceneData->PlayerDieCamera = ObjRef<GameObject>(cameraObject);
        auto systems = std::make_unique<EcsSystems>(Shared->World, Shared);
        if (sceneData) systems->Inject(sceneData);
        // The player's ragdoll is made before the destroy system runs, while the player's object
        // is still there to give its place, (2, 0, 3).
        systems->Add<PlayerDieWithRagdollSystem>();
        systems->Add<GameObjectDestroySystem>();
        systems->DelHere<GameObjectDestroy>();
        systems->Init();

        GameObject* playerObject = GameObject::Create("Player");
        playerObject->GetTransform()->SetPosition({2, 0, 3});
        playerObject->AddComponent<Player>();
        EcsFactory::RegisterInEcs(playerObject, World());
        const int player = playerObject->GetComponent<Player>()->EcsEntity();
        World().GetPool<ControlledByPlayer>().Add(player);
        Frame();
        Kill(player);
        systems->Run();
        Frame();
        const ObjRef<GameObject> ragdoll(GameObject::Find("PlayerRagdoll(Clone)"));
        ASSERT_TRUE(ragdoll);
        EXPECT_EQ(ragdoll->GetTransform()->Position(), glm::vec3(2, 0, 3));
        EXPECT_EQ(camera->Priority, scenario ? 100 : 0);
        EXPECT_EQ(camera->Follow.Get(), scenario ? ragdoll->GetTransform() : nullptr);
        // The death tag was deleted at the end of the first run. This run has neither a death nor
        // a living player, and the ragdoll must survive it.
        systems->Run();
        Frame();
        EXPECT_TRUE(ragdoll);  // no player yet

        GameObject* again = GameObject::Create("Player");
        again->AddComponent<Player>();
        EcsFactory::RegisterInEcs(again, World());
        // The new player carries the same tag as the dead one. Its presence ends the watch: the
        // next run removes the ragdoll and the camera's priority falls from 100 back to 0.
        World().GetPool<ControlledByPlayer>().Add(again->GetComponent<Player>()->EcsEntity());
        systems->Run();
        Frame();
        EXPECT_FALSE(ragdoll);
        EXPECT_EQ(camera->Priority, 0);
        std::unordered_set<int> destroyed;
        EcsFactory::Destroy(again->GetComponent<Player>()->EcsEntity(), World(), destroyed, true);
        // The set was given a pointer to the scene data, so it is shut down before the scene
        // object is destroyed.
        systems->Destroy();
        Object::DestroyImmediate(sceneObject);
        Object::DestroyImmediate(cameraObject);
        Frame();
    }
}

// The ghost has no collider, so there is no size to cut fragments from. It must still die like any
// other entity and not get stuck.
TEST_F(DeathRagdolls, ADestroyableWithoutSizeSaysSoOnceAndDiesWhole) {
    Settings(R"("Unused": 0)");
    Systems->Add<DestroyableRayFireSystem>();
    Systems->Add<GameObjectDestroySystem>();
    Systems->DelHere<GameObjectDestroy>();
    Systems->Init();
    GameObject* ghost = GameObject::Create("Ghost");
    Destroyable* destroyable = ghost->AddComponent<Destroyable>();
    EcsFactory::RegisterInEcs(ghost, World());
    Step();
    // Capturing starts after the set-up, so the count below covers only what the death itself
    // logs.
    LogCapture capture;
    Kill(destroyable->EcsEntity());
    Systems->Run();
    Frame();
    EXPECT_EQ(GameObject::Find("Ghost"), nullptr);
    EXPECT_TRUE(Object::FindObjectsOfType<Rigidbody>().empty());
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}
