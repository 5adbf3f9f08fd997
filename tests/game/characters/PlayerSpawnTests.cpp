// The sandbox's player spawn through its pipeline rows: the player at the spawn point, its health
// from its stats, the weapon requests, the map's far clip plane and the spawn message.
#include "../world/ModeTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/characters/playerspawn/PlayerSpawnComponents.h"
#include "game/characters/units/Unit.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Boots the sandbox scene from JSON configuration and checks what the first frames make of it. The
// spawn is driven by a singleton event, which the pipeline uses up to build the player, ask for
// its weapons, set the camera's far plane and send the spawn message. The tests look at the
// outcome through the live objects, the ECS pools, a message counter and a list of weapon requests
// caught on their way. Files must be written before booting, and once the content has been read,
// its caches must be cleared for new files to count.
constexpr const char* kFullPlayer = R"({"name": "Player", "components": [
    {"$type": "Player"}, {"$type": "Health", "_maxHp": 50}, {"$type": "WeaponHolder"},
    {"$type": "FPSCameraHolder", "Camera": {"$obj": "camera", "$comp": "VirtualCamera"}}],
  "children": [{"name": "Pivot", "position": [0, 0.7, 0], "children": [
    {"id": "camera", "name": "Camera", "components": [{"$type": "VirtualCamera", "FarClipPlane": 123}]}]}]})";

// Fixture that counts spawn messages and collects weapon requests. Both add up over all frames of
// a test, so a test that wants only the new ones has to clear or compare for itself.
class PlayerSpawn : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Write("Player.json", kFullPlayer);
        // The messenger is shared between tests, so listeners left from elsewhere are dropped
        // before this one is added, and again at the end.
        Messenger::Reset();
        Messenger::AddListener<UIEvent_PlayerSpawned>(MessageHandler::Keyed(
            this, 1, [this] { ++SpawnedMessages; }, _alive));
        // What reaches the weapon giving, seen at its row (the requests are deleted after it).
        _weaponRow = std::make_unique<ScopedStandIn>("PlayerEquipWeaponSystem", [this](EcsSystems& systems) {
            EcsWorld& world = systems.GetWorld();
            auto& requests = world.GetPool<AddWeapon>();
            // Copies each request, because the components themselves are gone by the time the
            // frame returns.
            for (int entity : world.Filter<AddWeapon>().End()) Requests.push_back(requests.Get(entity));
        });
    }
    void TearDown() override {
        _weaponRow.reset();
        Messenger::Reset();
        ModeTest::TearDown();
    }

    SandboxGame* BootSandbox() {
        auto* game = Boot<SandboxGame>(kSandboxScene);
        if (game) {
            // The spawn happens in the first frame and not during Boot, so moving the spawn point
            // here still decides where the player appears. A turn other than zero also lets the
            // rotation be checked.
            Transform* spawn = game->_sceneData->SpawnPlayerPoint.Get();
            spawn->SetPosition({3, 4, 5});
            spawn->SetEulerAngles({0, 90, 0});
        }
        return game;
    }
    // The world of this game's update systems, reached without the published Facade, which one
    // test takes away.
    EcsWorld& World(SandboxGame* game) { return game->UpdateSystems()->GetWorld(); }
    std::vector<Player*> Players() { return Object::FindObjectsOfType<Player>(); }

    int SpawnedMessages = 0;
    std::vector<AddWeapon> Requests;

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::unique_ptr<ScopedStandIn> _weaponRow;
};

}  // namespace

TEST_F(PlayerSpawn, TheFirstFrameMakesOnePlayerAtTheSpawnPointAndSaysSoOnce) {
    SandboxGame* game = BootSandbox();
    ASSERT_NE(game, nullptr);
    Frame();
    // A single frame must carry the spawn through all its rows.
    const auto players = Players();
    ASSERT_EQ(players.size(), 1u);
    Player* player = players[0];
    EXPECT_NEAR(glm::distance(player->Transform()->Position(), glm::vec3(3, 4, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(Quat::Angle(player->Transform()->Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
    EXPECT_EQ(SpawnedMessages, 1);

    EcsWorld& world = World(game);
    const int entity = player->EcsEntity();
    EXPECT_TRUE(world.GetPool<ControlledByPlayer>().Has(entity));
    EXPECT_TRUE(world.GetPool<RefComponent<Player>>().Has(entity));
    EXPECT_TRUE(world.GetPool<RefComponent<Health>>().Has(entity));
    EXPECT_TRUE(world.GetPool<RefComponent<WeaponHolder>>().Has(entity));
    const Unit& unit = world.GetPool<Unit>().Get(entity);
    EXPECT_EQ(unit.Player.Get(), player);
    EXPECT_EQ(unit.Transform.Get(), player->Transform());
    EXPECT_EQ(player->PlayerConfig, AssetsManager::Settings().PlayerConfig.Get());
    EXPECT_EQ(world.GetPool<WasPlayerSpawn>().Count(), 0u);  // deleted right after the camera row

    // Later frames must not repeat the spawn or its message, since the event was used up in the
    // first one.
    Frame(5);
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_EQ(SpawnedMessages, 1);
}

// Neither expected value is the template's 50, so both cases show that the stat overrides _maxHp:
// 12.9 becomes 12 and the default 40.5 becomes 40.
TEST_F(PlayerSpawn, HealthIsTheHpStatWithItsFractionDropped) {
    struct Case {
        const char* Config;
        float Expected;
    };
    const Case cases[] = {
        {R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "Player"},
             "StatsData": {"Stats": [{"Type": "Hp", "Value": 12.9}]}})",
         12.0f},
        // No Hp of its own: the default from the settings' StatsConfig.
        {R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "Player"},
             "StatsData": {"Stats": [{"Type": "Damage", "Value": 3}]}})",
         40.0f},
    };
    Write("Stats.json", R"({"$type": "StatsConfig", "DefaultStats": [{"Type": "Hp", "Value": 40.5}]})");
    Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
        "PlayerConfig": {"$asset": "PlayerConfig"}, "StatsConfig": {"$asset": "Stats"}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Config);
        Write("PlayerConfig.json", c.Config);
        // Each case rewrites PlayerConfig.json, so the version cached by the case before must go
        // before the next boot.
        engine::Content::ClearCache();
        AssetsManager::Reset();
        BootSandbox();
        Frame();
        const auto players = Players();
        // One player, not two: the boot in the second case has replaced the first scene.
        ASSERT_EQ(players.size(), 1u);
        Health* health = players[0]->GetComponent<Health>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->MaxHp(), c.Expected);
        EXPECT_EQ(health->CurrentHp(), c.Expected);
    }
}

TEST_F(PlayerSpawn, AsksForTheStartWeaponsThenTheOwnedWeaponsInOrder) {
    Write("Weapons/Axe.json", R"({"$type": "WeaponConfig", "Id": "axe"})");
    Write("Weapons/Bow.json", R"({"$type": "WeaponConfig", "Id": "bow"})");
    Write("Weapons/Gun.json", R"({"$type": "WeaponConfig", "Id": "gun"})");
    // Bow stands before axe, so the expected order is that of the list and not of the names. The
    // null entry must be passed over.
    Write("WeaponsConfig.json", R"({"$type": "WeaponsConfig",
        "StartWeapons": [{"$asset": "Weapons/Bow"}, null, {"$asset": "Weapons/Axe"}]})");
    Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
        "PlayerConfig": {"$asset": "PlayerConfig"}, "WeaponsConfig": {"$asset": "WeaponsConfig"}})");
    // An owned id without a configuration is skipped; a start weapon that is also owned comes twice.
    Facade::State().OwnershipState.OwnedWeapons = {"gun", "lost", "axe"};
    SandboxGame* game = BootSandbox();
    ASSERT_NE(game, nullptr);
    Frame();
    const auto players = Players();
    ASSERT_EQ(players.size(), 1u);
    std::vector<std::string> ids;
    for (const AddWeapon& request : Requests) {
        // Stops the test before the pointer is used on the next line.
        ASSERT_NE(request.WeaponConfig, nullptr);
        ids.push_back(request.WeaponConfig->Id);
        EXPECT_EQ(request.WeaponHolder.Get(), players[0]->GetComponent<WeaponHolder>());
    }
    // Bow and axe are the start weapons; gun and axe are the owned ones, with "lost" left out.
    // Duplicates are not merged at this stage.
    EXPECT_EQ(ids, (std::vector<std::string>{"bow", "axe", "gun", "axe"}));
    // Cleared so that the next frame shows whether anything is asked for twice.
    Requests.clear();
    Frame();
    EXPECT_TRUE(Requests.empty());
}

TEST_F(PlayerSpawn, TheCameraGetsTheMapsFarClipPlane) {
    Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [
        {"$type": "MapConfig", "SceneName": "SandboxMap", "PlayerFarClipPlane": 777}]})");
    BootSandbox();
    Frame();
    const auto cameras = Object::FindObjectsOfType<VirtualCamera>();
    ASSERT_EQ(cameras.size(), 1u);
    // 777 comes from the map's entry and replaces the template's 123, so the two sources cannot be
    // confused.
    EXPECT_EQ(cameras[0]->FarClipPlane, 777.0f);
}

// Mended: a scene missing from the map list has no current map; the spawn keeps the template's
// far plane instead of reading through the missing map.
TEST_F(PlayerSpawn, WithoutACurrentMapTheTemplatesFarPlaneStays) {
    // Builds the same scene under a name that the map list lacks, so the failed lookup is the only
    // difference from a normal boot.
    Source->Add("Unlisted", [this](Scene& s) { Source->Build(kSandboxScene, s); });
    LogCapture capture;
    Loop->Boot("Unlisted");
    Frame(2);
    const auto cameras = Object::FindObjectsOfType<VirtualCamera>();
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->FarClipPlane, 123.0f);
    EXPECT_EQ(Players().size(), 1u);
    // The player still spawns, and over both frames the missing map is reported once.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Not found mapConfig. SceneName = Unlisted"});
}

TEST_F(PlayerSpawn, ATemplateWithoutAWeaponHolderGivesNoWeaponsNoFarPlaneButStillTheMessage) {
    // The camera and its holder are present, so an unchanged far plane of 123 comes from the
    // missing WeaponHolder alone.
    Write("Player.json", R"({"name": "Player", "components": [{"$type": "Player"}, {"$type": "Health"},
        {"$type": "FPSCameraHolder", "Camera": {"$obj": "camera", "$comp": "VirtualCamera"}}],
      "children": [{"id": "camera", "name": "Camera", "components": [{"$type": "VirtualCamera", "FarClipPlane": 123}]}]})");
    // A start weapon is configured on purpose: without it the empty request list would prove
    // nothing about the missing holder.
    Write("WeaponsConfig.json", R"({"$type": "WeaponsConfig", "StartWeapons": [{"$asset": "Weapons/Axe"}]})");
    Write("Weapons/Axe.json", R"({"$type": "WeaponConfig", "Id": "axe"})");
    Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
        "PlayerConfig": {"$asset": "PlayerConfig"}, "WeaponsConfig": {"$asset": "WeaponsConfig"}})");
    BootSandbox();
    Frame();
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_TRUE(Requests.empty());
    const auto cameras = Object::FindObjectsOfType<VirtualCamera>();
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->FarClipPlane, 123.0f);
    EXPECT_EQ(SpawnedMessages, 1);
}

TEST_F(PlayerSpawn, EachRaisedEventSpawnsAnotherPlayer) {
    SandboxGame* game = BootSandbox();
    ASSERT_NE(game, nullptr);
    Frame();
    // Raises by hand the event that makes the first player. It is used up within the next frame,
    // hence the check that it is gone.
    game->SharedData()->EventsBus->NewEventSingleton<SpawnPlayerEvent>();
    Frame();
    EXPECT_EQ(Players().size(), 2u);
    EXPECT_EQ(SpawnedMessages, 2);
    EXPECT_FALSE(game->SharedData()->EventsBus->HasEventSingleton<SpawnPlayerEvent>());
    // The second spawn neither replaces the first player nor takes the control mark from it.
    EXPECT_EQ(World(game).GetPool<ControlledByPlayer>().Count(), 2u);
}

// The prefix tells which step refuses: the system when the settings name no configuration, the
// factory when the configuration has no usable prefab.
TEST_F(PlayerSpawn, BadConfigurationIsOneErrorLineAndNoPlayer) {
    struct Case {
        const char* Settings;
        const char* Config;
        const char* Line;
    };
    const Case cases[] = {
        {R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"}})", nullptr,
         "SpawnPlayerSystem: the game settings have no PlayerConfig"},
        {R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"}, "PlayerConfig": {"$asset": "PlayerConfig"}})",
         R"({"$type": "PlayerConfig"})",
         "PlayerFactory: the PlayerConfig PlayerConfig has no PlayerPrefab with a Player on its root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Write("GameSettings.json", c.Settings);
        // The first case writes no configuration; its settings do not refer to one, so a file
        // already there has no effect.
        if (c.Config) Write("PlayerConfig.json", c.Config);
        engine::Content::ClearCache();
        AssetsManager::Reset();
        LogCapture capture;
        SandboxGame* game = BootSandbox();
        ASSERT_NE(game, nullptr);
        // Three frames but one line: a failed spawn uses up its event too, and is not tried again
        // each frame.
        Frame(3);
        EXPECT_TRUE(Players().empty());
        EXPECT_EQ(World(game).GetPool<ControlledByPlayer>().Count(), 0u);
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Line});
    }
}

TEST_F(PlayerSpawn, WithoutARunningSceneWorldASpawnIsOneErrorLineAndNoPlayer) {
    // A second mode entry in the scene unpublishes the world when it goes; a later spawn then has
    // nowhere to put the player, and the frames go on.
    SandboxGame* game = BootSandbox();
    ASSERT_NE(game, nullptr);
    Frame();
    // Counts to compare with later: the player from the first frame stays, and the failed spawn
    // must leave both numbers as they are.
    const size_t players = Players().size();
    const size_t controlled = World(game).GetPool<ControlledByPlayer>().Count();
    ASSERT_GT(players, 0u);
    GameObject* lobby = GameObject::Create("second entry");
    lobby->AddComponent<Lobby>();
    Frame();
    // The destruction takes effect with the following frame, which is why the shared data is
    // checked only after it.
    Object::Destroy(lobby);
    Frame();
    // The condition the rest depends on. With a world still published, the spawn below would not
    // be refused for the reason under test.
    ASSERT_EQ(Facade::SharedData, nullptr);

    LogCapture capture;
    game->SharedData()->EventsBus->NewEventSingleton<SpawnPlayerEvent>();
    EXPECT_NO_THROW(Frame(3));
    EXPECT_EQ(Players().size(), players);
    EXPECT_EQ(World(game).GetPool<ControlledByPlayer>().Count(), controlled);
    // The event is used up although no player came of it, so the error is logged once and not in
    // each of the three frames.
    EXPECT_FALSE(game->SharedData()->EventsBus->HasEventSingleton<SpawnPlayerEvent>());
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"PlayerFactory: no running scene world; no player is made"});

    PlayerConfig config;
    // Called directly, the factory reports failure by returning null, so a caller has to check the
    // result.
    EXPECT_EQ(PlayerFactory::CreatePlayer(config, nullptr), nullptr);
}
