// Rewards that act on the running scene: the owned weapon reaches the sandbox's player through one
// request however often it is granted, and only outside the lobby; a spawned object stands at its
// spawn point as an entity of the running map.
#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/meta/rewards/ContentRewards.h"
#include "game/meta/rewards/MapRewards.h"
#include "game/meta/rewards/WeaponRewards.h"
#include "game/world/ModeTestSupport.h"
#include "game/world/catalogue/ContentComponent.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The tests boot a scene, let it publish its data in Facade::SharedData, and then act on its world
// through a reward object made by hand. Templates and scene builders have to exist before the boot
// that uses them, so SetUp registers them all.
class RewardsInScenes : public game::test::ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Write("Player.json", R"({"name": "Player", "components": [{"$type": "Player"}, {"$type": "Health"},
            {"$type": "WeaponHolder", "WeaponDummy": {"$obj": "hand"}}],
            "children": [{"id": "hand", "name": "Hand"}]})");
        Write("Weapons/Rifle.json", R"({"$type": "WeaponConfig", "Id": "rifle", "Title": "Rifle",
            "WeaponPrefab": {"$template": "Views/Rifle"}, "EquipEvent": {"typeName": "UIEvent_EquipWeapon1"}})");
        Write("Views/Rifle.json", R"({"name": "Rifle", "components": [{"$type": "WeaponView"}]})");
        Write("Catalogue/Chair.json", R"({"name": "Chair", "components": [{"$type": "ObjectPlaceHelper"},
            {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": "chair"}}]})");
        Source->Add("Lobby",
                    [](engine::Scene& s) { engine::GameObject::Create("Lobby", &s)->AddComponent<Lobby>(); });
        Source->Add("Boot", nullptr);
        Rifle = std::make_shared<GiveOwnedWeapon>();
        Rifle->WeaponConfig = engine::Content::Load<WeaponConfig>("Weapons/Rifle");
    }
    // Tells a missing world (-1) from a running world without requests (0). A plain zero would
    // make the scene without a world look the same as the lobby.
    static int Requests() {
        const auto& shared = Facade::SharedData;
        return shared && shared->World ? shared->World->Filter<AddWeapon>().End().GetEntitiesCount() : -1;
    }
    std::shared_ptr<GiveOwnedWeapon> Rifle;
};

}  // namespace

TEST_F(RewardsInScenes, AnOwnedWeaponGrantedTwiceIsOwnedOnceAndAskedForOnceOutsideTheLobby) {
    struct Case {
        const char* Scene;
        int Requests;  // -1: no scene world runs
    };
    for (const Case& c : {Case{game::test::kSandboxScene, 1}, Case{"Lobby", 0}, Case{"Boot", -1}}) {
        SCOPED_TRACE(c.Scene);
        // Leftovers of the previous case would spoil the next one: a kept SharedData could make
        // "Boot" seem to have a world, and a kept weapon would be owned before the first grant.
        Facade::SharedData.reset();
        Facade::State().OwnershipState.OwnedWeapons.clear();
        Loop->Boot(c.Scene);
        Frame(2);
        ASSERT_EQ(Requests(), c.Requests < 0 ? -1 : 0) << "no request before the grant";
        // No frame runs between the two grants, so the first request is still waiting when the
        // second grant comes. Ownership is the same in all three cases; only the request count
        // depends on the scene.
        Rifle->GiveReward();
        Rifle->GiveReward();
        EXPECT_EQ(Facade::State().OwnershipState.OwnedWeapons, std::vector<std::string>{"rifle"});
        EXPECT_EQ(Requests(), c.Requests);
    }
}

TEST_F(RewardsInScenes, TheSandboxPlayerHoldsTheOwnedWeaponAfterTheNextFrame) {
    Boot<SandboxGame>(game::test::kSandboxScene);
    Frame(2);
    auto holders = engine::Object::FindObjectsOfType<WeaponHolder>();
    ASSERT_EQ(holders.size(), 1u);
    Rifle->GiveReward();
    Frame();
    // Entries may be null, so each is tested before its config is compared. The comparison is by
    // pointer, and a sum of 1 means that the frame handed the weapon over once and not twice.
    int held = 0;
    for (const auto& data : holders[0]->WeaponDatas)
        held += data && data->WeaponConfig == Rifle->WeaponConfig.Get();
    EXPECT_EQ(held, 1);
    EXPECT_EQ(Requests(), 0) << "the request is gone after its frame";
}

TEST_F(RewardsInScenes, ASpawnedObjectStandsAtItsPointAsAnEntityOfTheRunningMap) {
    Boot<SandboxGame>(game::test::kSandboxScene);
    Frame(2);
    // The point is moved and turned, so a copy left at the origin or unrotated fails below.
    engine::GameObject* point = engine::GameObject::Create("Point");
    point->GetTransform()->SetPosition({4, 0, 2});
    point->GetTransform()->SetRotation(engine::Quat::Euler({0, 90, 0}));
    SpawnItem spawn;
    spawn.Content = engine::Content::LoadTemplate("Catalogue/Chair")->GetComponent<ContentComponent>();
    spawn.SpawnPoint = point->GetTransform();
    spawn.GiveReward();
    // Finding exactly one component shows that the loaded template does not count as a scene
    // object, so contents[0] is the spawned copy.
    auto contents = engine::Object::FindObjectsOfType<ContentComponent>();
    ASSERT_EQ(contents.size(), 1u);
    engine::Transform* copy = contents[0]->GetTransform();
    EXPECT_NEAR(glm::distance(copy->Position(), glm::vec3(4, 0, 2)), 0.0f, 1e-5f);
    // The dot product of two equal unit quaternions is 1, so this one number checks the whole
    // rotation.
    EXPECT_NEAR(glm::dot(copy->Rotation(), point->GetTransform()->Rotation()), 1.0f, 1e-5f);
    engine::EcsWorld& world = *Facade::SharedData->World;
    // Standing in the scene is not enough: the map's world must hold an entity that refers to the
    // copy. The sum also catches a copy registered twice.
    int registered = 0;
    auto& objects = world.GetPool<GameObjectComponent>();
    for (int entity : world.Filter<GameObjectComponent>().End())
        registered += objects.Get(entity).Value.Get() == copy->GetGameObject();
    EXPECT_EQ(registered, 1);
}

TEST_F(RewardsInScenes, AMapChangeIsHeldWhileItsMapRuns) {
    const MapsConfig* maps = Facade::Settings().MapsConfig.Get();
    ASSERT_NE(maps, nullptr);
    // Has() is asked on both sides of the boot: false for the sandbox without scene data, true
    // once its scene runs, while the other map stays false. The scene-name check makes sure that
    // Maps[0] is the scene booted here.
    ChangeMap sandbox, kelto;
    sandbox.Config = maps->Maps[0];
    kelto.Config = maps->Maps[2];
    ASSERT_EQ(sandbox.Config->SceneName, game::test::kSandboxScene);
    EXPECT_FALSE(sandbox.Has()) << "no scene has published its data yet";
    Boot<SandboxGame>(game::test::kSandboxScene);
    Frame();
    EXPECT_TRUE(sandbox.Has());
    EXPECT_FALSE(kelto.Has());
}
