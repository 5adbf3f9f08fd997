// The player's death ragdoll through the real Kelto mode: the dying player leaves a copy of the
// ragdoll template where it stood, no camera is turned to it (the mode has no death camera), and
// the copy goes in the frame a new player is there.
#include "ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/AGame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class KeltoPlayerRagdoll : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Write("PlayerConfig.json", R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "Player"},
            "PlayerRagdollPrefab": {"$template": "PlayerRagdoll"},
            "StatsData": {"Stats": [{"Type": "Hp", "Value": 100}]}})");
        Write("PlayerRagdoll.json", R"({"name": "PlayerRagdoll", "components": [{"$type": "RagdollHolder"}]})");
        Content::ClearCache();
        AssetsManager::Reset();
    }
    Player* NewPlayer(glm::vec3 at) {
        GameObject* spawn = GameObject::Create("spawn");
        spawn->GetTransform()->SetPosition(at);
        return PlayerFactory::CreatePlayer(*AssetsManager::Settings().PlayerConfig.Get(), spawn->GetTransform());
    }
};

}  // namespace

TEST_F(KeltoPlayerRagdoll, TheDyingPlayerLeavesARagdollNoCameraWatchesAndANewPlayerTakesItAway) {
    AGame* game = Boot<Kelto_Game>(kKeltoScene);
    ASSERT_NE(game, nullptr);
    EcsWorld& world = game->UpdateSystems()->GetWorld();
    GameObject* cameraObject = GameObject::Create("SomeCamera");
    VirtualCamera* camera = cameraObject->AddComponent<VirtualCamera>();
    camera->Priority = 5;
    Frame();
    Player* player = NewPlayer({2, 0, 3});
    ASSERT_NE(player, nullptr);
    Frame();
    const glm::vec3 stood = player->GetTransform()->Position();
    ASSERT_FALSE(GameObject::Find("PlayerRagdoll(Clone)"));

    EcsFactory::CreateDamageComponent(player->EcsEntity(), world, 500, DamageReason::Unit);
    Frame();
    EXPECT_EQ(Object::FindObjectOfType<Player>(), nullptr);
    const ObjRef<GameObject> ragdoll(GameObject::Find("PlayerRagdoll(Clone)"));
    ASSERT_TRUE(ragdoll);
    EXPECT_EQ(ragdoll->GetTransform()->Position(), stood);
    EXPECT_EQ(camera->Priority, 5);
    EXPECT_EQ(camera->Follow.Get(), nullptr);
    Frame(64);
    EXPECT_TRUE(ragdoll);  // it lies until the player is back

    ASSERT_NE(NewPlayer({0, 0, 0}), nullptr);
    Frame();
    EXPECT_FALSE(ragdoll);
    EXPECT_EQ(camera->Priority, 5);
}
