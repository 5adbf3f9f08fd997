/*
 * Builds, boots and drives a one-map world in which the tests can check what a pick-up grants.
 * SetUp writes the content common to all tests; Boot adds the scene with the test's own pick-up
 * fields and has to be called before anything touches the pick-up. Touch then takes the free path
 * through physics in one frame, while an ad-bound pick-up leaves a request that WatchAd completes.
 * Results are read from the inventory, the pick-up itself and the two recorded lists, which keep
 * growing until the test ends.
 */
#pragma once
// A small sandbox map for pick-ups, written as content: one pick-up far off (its fields chosen by
// the test), a collector with a weapon holder and a bare collector, each a kinematic box. A touch
// moves the pick-up onto a collector for one physics step and back. Stand-ins record the sounds
// and the weapon requests that reach their rows.
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ads/LocalAdsMediation.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/pickups/PickUpItem.h"
#include "game/services/AdsTestSupport.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/audio/AudioComponents.h"
#include "game/world/ModeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {

// The content below spells this name out in the map config, the scene list and the scene's file
// name, so a change here has to be made there too.
inline constexpr const char* kPickUpMap = "PickUpMap";
// The same point at which the scene places the pick-up. The collectors stand at z = 0 with boxes
// one unit wide, so nothing overlaps at z = 20.
inline const glm::vec3 kAway{0.0f, 0.5f, 20.0f};

class PickUpMapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameSystems();
        LocalAnalytics::Clear();
        engine::Application::SetPersistentDataPath(Root.string());
        Write("Layers.json", R"({"$type": "PhysicsLayers", "Names": ["Default"]})");
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "PlayerConfig": {"$asset": "PlayerConfig"}, "AudioConfig": {"$asset": "Audio"},
            "AdsSettings": {"$asset": "Ads"}})");
        Write("Ads.json", R"({"$type": "AdsSettings", "Android_RewardedAdUnitId": "reward",
            "Android_InterstitialAdUnitId": "inter", "Android_BannerAdUnitId": "banner"})");
        Write("Audio.json", R"({"$type": "AudioConfig", "PickUpCollectSoundDataType": "Collect"})");
        Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [
            {"$type": "MapConfig", "SceneName": "PickUpMap", "Title": "Pick-ups", "IsSandbox": true}]})");
        Write("PlayerConfig.json", R"({"$type": "PlayerConfig", "PlayerPrefab": {"$template": "Player"},
            "StatsData": {"Stats": [{"Type": "Hp", "Value": 100}]}})");
        // The player starts at z = -30, far from both collectors and from the pick-up's resting
        // place, so it cannot collect anything by accident.
        Write("Player.json", R"({"name": "Player", "position": [0, 0, -30],
            "components": [{"$type": "Player"}, {"$type": "Health"}]})");
        Write("Items/Coin.json", R"({"$type": "ItemConfig", "Id": "coin", "Title": "Coins"})");
        Write("Weapons/Rifle.json", R"({"$type": "WeaponConfig", "Id": "rifle", "Title": "Rifle"})");
        Write("SceneList.json", R"({"scenes": ["PickUpMap"]})");
        // Takes the place of the named row for as long as the object lives and notes each sound
        // request that is there when the row runs.
        _sound = std::make_unique<ScopedStandIn>("AudioSystem", [this](engine::EcsSystems& systems) {
            auto& pool = systems.GetWorld().GetPool<Audio::SpawnSound>();
            for (int entity : systems.GetWorld().Filter<Audio::SpawnSound>().End())
                Sounds.push_back(pool.Get(entity).DataType.value);
        });
        _equip = std::make_unique<ScopedStandIn>("EquipWeaponSystem", [this](engine::EcsSystems& systems) {
            auto& pool = systems.GetWorld().GetPool<AddWeapon>();
            for (int entity : systems.GetWorld().Filter<AddWeapon>().End()) {
                const AddWeapon& request = pool.Get(entity);
                // A missing config or holder is written as "null" or "nobody", so a malformed
                // request fails the comparison with readable text instead of crashing the test.
                WeaponRequests.push_back(
                    (request.WeaponConfig ? request.WeaponConfig->Id : std::string("null")) + " to " +
                    (request.WeaponHolder ? request.WeaponHolder->Name() : "nobody"));
            }
        });
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        _sound.reset();
        _equip.reset();
        GameTest::TearDown();
        engine::Content::ClearCache();
        PhysicsLayers::Reset();
        LocalAnalytics::Clear();
    }

    // Writes the map with a pick-up of these PickUpItem fields (JSON members) and boots it. The
    // pick-up carries an ad badge and an ad label; `triggers` trigger boxes of its own.
    void Boot(const std::string& fields, int triggers = 1) {
        // Each trigger box makes a contact of its own, so two boxes yield two touches from a
        // single meeting.
        std::string colliders;
        for (int i = 0; i < triggers; ++i)
            colliders += R"(, {"$type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]})";
        // The test's fields are appended after a comma only if there are any; with an empty string
        // the comma would be left dangling and the JSON would be invalid.
        Write("Scenes/PickUpMap.json", R"({"objects": [
          {"id": "spawn", "name": "SpawnPlayerPoint", "position": [0, 0, -30]},
          {"id": "sceneData", "name": "SceneData",
           "components": [{"$type": "SandboxSceneData", "SpawnPlayerPoint": {"$obj": "spawn"}}]},
          {"name": "Game", "components": [{"$type": "SandboxGame", "_sceneData": {"$obj": "sceneData"}}]},
          {"name": "PickUp", "position": [0, 0.5, 20], "components": [
             {"$type": "PickUpItem", "_adsView": {"$obj": "badge"}, "_needAdsText": {"$obj": "label", "$comp": "Text"})" +
                                           (fields.empty() ? "" : ", " + fields) + "}" + colliders + R"(,
             {"$type": "CollisionCollector"}],
           "children": [{"id": "badge", "name": "Badge"},
                        {"id": "label", "name": "Label", "components": [{"$type": "Text", "text": "unset"}]}]},
          {"name": "Collector", "position": [5, 0.5, 0], "components": [
             {"$type": "Rigidbody", "isKinematic": true}, {"$type": "BoxCollider", "size": [1, 1, 1]},
             {"$type": "CollisionCollector"}, {"$type": "PickUpCollector"}, {"$type": "WeaponHolder"}]},
          {"name": "Bare", "position": [-5, 0.5, 0], "components": [
             {"$type": "Rigidbody", "isKinematic": true}, {"$type": "BoxCollider", "size": [1, 1, 1]},
             {"$type": "CollisionCollector"}, {"$type": "PickUpCollector"}]}
        ]})");
        LoadContentTables();
        // A test may boot several times with different fields. The earlier scene sources are
        // dropped so that the map just written is the one installed.
        engine::SceneManager::ClearSources();
        engine::Content::InstallScenes();
        Loop->Boot(kPickUpMap);
        Frame();
    }
    // Makes one reward entry for the "Rewards" array: Coins(5) gives an item list with the coin
    // config and a count of 5. Several entries are joined by the test with commas.
    static std::string Coins(int count) {
        return R"({"$type": "GiveInventoryItems", "Items": [{"Config": {"$asset": "Items/Coin"}, "Count": )" +
               std::to_string(count) + "}]}";
    }
    static std::string Rifle() {
        return R"({"$type": "GiveWeapon", "WeaponConfig": {"$asset": "Weapons/Rifle"}})";
    }

    // The pick-up meets the collector in one frame's physics step (after a frame out of reach,
    // so that it is a new entry) and is put back out of reach for the next step.
    void Touch(const std::string& collector = "Collector") {
        engine::GameObject* target = engine::GameObject::Find(collector);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(Item(), nullptr);
        Item()->GetTransform()->SetPosition(kAway);
        Frame();
        ASSERT_NE(Item(), nullptr);
        Item()->GetTransform()->SetPosition(target->GetTransform()->Position());
        Frame();
        // Looked up again after the frame, because a finite pick-up has been destroyed by then and
        // the earlier pointer would no longer hold.
        if (PickUpItem* still = Item()) still->GetTransform()->SetPosition(kAway);
    }
    // Runs the continuation of the one rewarded ad asked for, as a watched ad does.
    void WatchAd() {
        const auto requests = PendingRewardRequests();
        ASSERT_EQ(requests.size(), 1u);
        // The handler is copied before the requests are cleared, since they own it. Clearing comes
        // before the call, so the next round again finds exactly one request.
        auto onRewarded = requests[0]->OnSuccessfully;
        ClearPendingAdsRequests();
        ASSERT_TRUE(onRewarded);
        onRewarded();
    }

    // The search includes inactive objects, so a hidden or respawning pick-up is still found. One
    // that is waiting to be destroyed counts as gone, which lets a test see the removal at once.
    static PickUpItem* Item() {
        for (PickUpItem* item : engine::Object::FindObjectsOfType<PickUpItem>(true))
            if (!item->IsDestroyPending()) return item;
        return nullptr;
    }
    static std::string Label() {
        const engine::Text* label = Item() ? Item()->_needAdsText.Get() : nullptr;
        // This text cannot equal a real label such as "0/3", so a check on a missing pick-up fails
        // plainly.
        return label ? label->GetText() : "<gone>";
    }
    static double CoinCount() { return ProxyInventory::GetItemCount("coin"); }

    // Boot does not clear these lists, so expected values count everything since the test began.
    std::vector<std::string> Sounds;
    std::vector<std::string> WeaponRequests;

private:
    // Held through pointers so that TearDown can end them at a chosen moment, ahead of the base
    // class.
    std::unique_ptr<ScopedStandIn> _sound, _equip;
};

}  // namespace game::test
