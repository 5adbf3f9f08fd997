// The Kelto mode runs the camera ray and the interaction systems, but nothing there marks an
// object as the player's, so standing at a console and looking at it starts nothing and no
// outline shows; the same console marked by hand would be worked on.
#include "../ModeTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionObject.h"
#include "game/world/modes/KeltoGame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Boots the real Kelto mode twice and builds the same small station in each, once without and once
// with the goal mark on the console. BuildStation places the camera, console and player and stores
// the console, its outline and the player's entity id in the fixture. The test then runs frames
// and reads the pools: the ray and the proximity record must be there in both passes, while
// progress and outline must follow the mark. Game has to be set before World or BuildStation is
// used.
class KeltoInteraction : public ModeTest {
protected:
    void TearDown() override {
        // The physics world is a shared instance, so a layer matrix set during the test would
        // otherwise stay for the tests after it.
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
        ModeTest::TearDown();
    }
    // Looked up through Game on each call, because each pass boots a new game with its own world.
    EcsWorld& World() { return Game->UpdateSystems()->GetWorld(); }

    // The eye at (0, 1.5, 0) inside the player's body, looking at a console 2 m ahead whose
    // trigger holds the player.
    void BuildStation() {
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag(Camera::MainCameraTag);
        camera->GetTransform()->SetPosition({0, 1.5f, 0});
        camera->AddComponent<Camera>();

        GameObject* console = GameObject::Create("Console");
        console->GetTransform()->SetPosition({0, 1.5f, 2});
        Console = console->AddComponent<InteractionObject>();
        console->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.6f));
        Shape = console->AddComponent<Outline>();
        GameObject* zone = GameObject::Create("Zone");
        zone->GetTransform()->SetParent(console->GetTransform(), false);
        // The zone's centre lies at z 0.5, so its 4 m box reaches from z -1.5 to 2.5 and holds the
        // player at z 0.
        zone->GetTransform()->SetLocalPosition({0, 0, -1.5f});
        auto* volume = zone->AddComponent<BoxCollider>();
        volume->SetSize(glm::vec3(4.0f));
        volume->SetIsTrigger(true);
        console->AddComponent<CollisionCollector>();
        EcsFactory::RegisterInEcs(console, World());

        GameObject* player = GameObject::Create("Player");
        player->GetTransform()->SetPosition({0, 0.9f, 0});
        player->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
        auto* body = player->AddComponent<Rigidbody>();
        // Without gravity the body stays around the eye for all frames, whether or not there is a
        // floor.
        body->SetUseGravity(false);
        auto* collector = player->AddComponent<CollisionCollector>();
        EcsFactory::RegisterInEcs(player, World());
        PlayerEntity = collector->EcsEntity();
        World().GetPool<ControlledByPlayer>().Add(PlayerEntity);
    }

    Kelto_Game* Game = nullptr;
    InteractionObject* Console = nullptr;
    Outline* Shape = nullptr;
    int PlayerEntity = -1;
};

}  // namespace

TEST_F(KeltoInteraction, LookingAtAConsoleFromInsideItsTriggerStartsNothingUnlessItIsMarkedByHand) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked by hand" : "as Kelto has it");
        Game = Boot<Kelto_Game>(kKeltoScene);
        ASSERT_NE(Game, nullptr);
        // Checked first, so that a pending system is not mistaken for the reason why nothing
        // starts.
        for (const char* row : {"PlayerCameraRaycastSystem", "PlayerInteractionObjectSystem",
                                "InteractionObjectHudSystem", "InteractionObjectOutlinesSystem"})
            for (const BuiltPipelineRow& built : Game->Pipeline().Rows())
                if (built.Name == row) {
                    EXPECT_FALSE(built.Pending) << row;
                }
        BuildStation();
        if (marked) World().GetPool<PlayerInteractionObject>().Add(Console->EcsEntity());
        // Far fewer than the 320 frames a console takes in PlayerInteractionTests, so the marked
        // pass is still at work when its progress is read.
        for (int i = 0; i < 64; ++i) Frame();

        const CameraRaycastData& ray = World().GetPool<CameraRaycastData>().Get(PlayerEntity);
        ASSERT_TRUE(EcsFactory::IsValid(ray.Entity)) << "the ray runs";
        EXPECT_EQ(ray.Entity->PackedEntity.Id, Console->EcsEntity());
        EXPECT_TRUE(World().GetPool<InteractionObjectNearby>().Has(PlayerEntity)) << "proximity runs";
        EXPECT_EQ(World().GetPool<InteractionObjectProgress>().Has(PlayerEntity), marked);
        EXPECT_EQ(Shape->Enabled(), marked) << "the outline shows only on a goal";
    }
}
