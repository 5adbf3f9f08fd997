// A shipped fighter tied to a crate by the rope connector, on a small world with the rope and
// ragdoll rows of the sandbox pipeline: it falls, the rope is fastened to the limb nearest the
// marked point with a zero anchor, it stays down while tied far past its wake-up time, and it
// starts getting up once the rope goes with the crate.
#include "../SystemsTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/RagdollSystems.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/combat/ropeconnector/PhysicConnectorComponents.h"
#include "game/combat/ropeconnector/PhysicConnectorWeapon.h"
#include "game/combat/ropeconnector/PhysicConnectorWeaponSystem.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class RopeRagdoll : public WithSystems<ShippedContentTest> {
protected:
    void SetUp() override {
        WithSystems<ShippedContentTest>::SetUp();
        Facade::SharedData = Shared;
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 2, 200});
        Systems->Add<PhysicConnectorWeaponSystem>();
        Systems->DelHere<PhysicConnectorShoot>();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UnitRagdollSystem>();
        Systems->DelHere<StopRagdollTag>();
        Systems->Add<StopRagdollSystem>();
        Systems->Add<UpdateSmartRagdollSystem>();
        Systems->DelHere<LockExitRagdoll>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->DelHere<GameObjectDestroy>();
        Systems->Init();
    }
    void TearDown() override {
        Facade::SharedData.reset();
        WithSystems<ShippedContentTest>::TearDown();
    }
};

}  // namespace

TEST_F(RopeRagdoll, ATiedFighterFallsIsHeldByItsNearestLimbAndGetsUpOnceTheRopeGoes) {
    const ObjRef<GameObject> original = Content::LoadTemplate("Units/Ally");
    ASSERT_TRUE(original);
    GameObject* copy = Instantiate(original.Get(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    UnitObject* unit = copy->GetComponent<UnitObject>();
    Step(2);
    ASSERT_TRUE(unit->IsEcsInited);
    const int entity = unit->EcsEntity();
    // The shipped fighter reports no hits; this one does, so that the rope can mark it.
    CollisionCollector* collector = unit->UnitPhysics()->GetGameObject()->AddComponent<CollisionCollector>();
    EcsFactory::RegisterInEcs(collector, World());
    ASSERT_EQ(collector->EcsEntity(), entity);
    SmartRagdoll* ragdoll = World().GetPool<RefComponent<SmartRagdoll>>().Get(entity).Value.Get();
    ASSERT_NE(ragdoll, nullptr);
    Step(64);  // older than the time before a first knock-down is allowed
    ASSERT_TRUE(ragdoll->CanAnimate());

    GameObject* crateObject = GameObject::Create("Crate");
    crateObject->GetTransform()->SetPosition({3.0f, 0.5f, 0.0f});
    crateObject->AddComponent<BoxCollider>();
    crateObject->AddComponent<Rigidbody>()->SetMass(10.0f);
    CollisionCollector* crate = crateObject->AddComponent<CollisionCollector>();
    EcsFactory::RegisterInEcs(crate, World());

    const ObjRef<GameObject> ropeTemplate = Content::LoadTemplate("Prefabs/Weapons/RopeLine");
    ASSERT_TRUE(ropeTemplate);
    GameObject* toolObject = GameObject::Create("Tool");
    PhysicConnectorWeapon* tool = toolObject->AddComponent<PhysicConnectorWeapon>();
    tool->PhysicConnectorPrefab = ropeTemplate;
    EcsFactory::RegisterInEcs(tool, World());
    const int toolEntity = tool->EcsEntity();

    // Marked at its head height, then the crate; released.
    const glm::vec3 marked = unit->UnitPhysics()->GetTransform()->Position() + glm::vec3(0.0f, 1.5f, 0.0f);
    PhysicConnectorSetup& setup = World().GetPool<PhysicConnectorSetup>().Add(toolEntity);
    setup.FirstEntity = std::make_shared<CustomPackedEntityWithWorld>(entity, World());
    setup.FirstLocalPoint = collector->GetTransform()->InverseTransformPoint(marked);
    setup.SecondEntity = std::make_shared<CustomPackedEntityWithWorld>(crate->EcsEntity(), World());
    setup.WasFirstShoot = true;
    World().GetPool<PhysicConnectorShoot>().Add(toolEntity);
    Step();

    EXPECT_TRUE(World().GetPool<ActiveRagdollTag>().Has(entity));
    EXPECT_EQ(ragdoll->CurrentState(), SmartRagdollState::Ragdoll);
    const auto ropes = Object::FindObjectsOfType<PhysicConnector>();
    ASSERT_EQ(ropes.size(), 1u);
    SpringJoint* joint = ropes[0]->SpringJoint.Get();
    ASSERT_NE(joint, nullptr);
    Rigidbody* limb = ragdoll->FindHitRigidbody(marked);
    ASSERT_NE(limb, nullptr);
    EXPECT_EQ(joint->GetGameObject(), limb->GetGameObject());
    EXPECT_EQ(joint->anchor, glm::vec3(0.0f));
    EXPECT_EQ(joint->connectedBody.Get(), crateObject->GetComponent<Rigidbody>());

    // Eight seconds, past its wake-up time: still down while tied.
    for (int i = 0; i < 512; ++i) {
        Step();
        ASSERT_EQ(ragdoll->CurrentState(), SmartRagdollState::Ragdoll) << "frame " << i;
    }
    // The crate goes, and the rope with it; then the fighter gets up.
    // (Here the systems run after each frame, so an object marked in one run is gone in the frame
    // after the next.)
    const ObjRef<SpringJoint> rope(joint);
    World().GetPool<GameObjectDestroy>().Add(crate->EcsEntity());
    Step();
    EXPECT_EQ(ragdoll->CurrentState(), SmartRagdollState::Ragdoll);
    // The crate is gone: no lock this frame, and the fighter starts getting up.
    Step();
    EXPECT_NE(ragdoll->CurrentState(), SmartRagdollState::Ragdoll);
    Step();
    EXPECT_TRUE(Object::FindObjectsOfType<PhysicConnector>().empty());
    EXPECT_FALSE(rope.IsAlive());
}
