// The root settings asset, the map list's current-map rule and the weapon and item folders.
#include "game/GameTestSupport.h"

#include "engine/core/Log.h"
#include "game/frame/messages/UIEvents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Each test writes its JSON assets first and only then reads them through AssetsManager or Facade.
// Open is needed only where the active scene's name matters.
class Settings : public game::test::GameTest {
protected:
    // Maps "Forest" (twice, titles A and B), "Desert"; the lobby has no map.
    void WriteMaps() {
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps/Maps"}})");
        // The list order is ForestA, Desert, ForestB, so two entries match the scene name "Forest"
        // and only the order of the list can decide between them. The order in which the files are
        // written below plays no part.
        Write("Maps/Maps.json", R"({"$type": "MapsConfig", "LobbySceneName": "Lobby", "Maps": [
            {"$asset": "Maps/ForestA"}, {"$asset": "Maps/Desert"}, {"$asset": "Maps/ForestB"}]})");
        Write("Maps/ForestA.json", R"({"$type": "MapConfig", "SceneName": "Forest", "Title": "A"})");
        Write("Maps/ForestB.json", R"({"$type": "MapConfig", "SceneName": "Forest", "Title": "B"})");
        Write("Maps/Desert.json",
              R"({"$type": "MapConfig", "SceneName": "Desert", "Title": "Dunes", "AllowSceneSave": false})");
    }
    // Registers a scene without a builder and boots it, so its name is all a test can learn from
    // it. That name is what the current-map lookup compares with each map's SceneName.
    void Open(const std::string& scene) {
        Source->Add(scene, nullptr);
        Loop->Boot(scene);
    }
};

}  // namespace

TEST_F(Settings, ANewSettingsAssetHoldsTheStartValues) {
    Write("GameSettings.json", R"({"$type": "GameSettings"})");
    const GameSettings& s = Facade::Settings();
    // The addresses are compared, not the values: both accessors must hand out the same object, or
    // a change made through one would be missed by readers of the other.
    EXPECT_EQ(&s, &AssetsManager::Settings());
    // One non-null reference makes the whole chain true, so a failure says that some
    // sub-configuration was set but not which one.
    EXPECT_FALSE(s.ContentsConfig || s.PlayerConfig || s.StatsConfig || s.WeaponsConfig || s.MapsConfig ||
                 s.RagdollConfig || s.HideAndSeekConfig || s.AudioConfig || s.AdsSettings ||
                 s.AnalyticsSettings || s.PetSpawnConfig || s.CheatsSettings || s.HardItemConfig ||
                 s.HardShopTabConfig);
    const std::pair<float, float> floats[] = {
        {s.AgroUnitStopDistanceFromAttackRadiusMultiplier, 0.8f},
        {s.flyTextTime, 0.5f},
        {s.flyTextStartY, 1.0f},
        {s.flyTextOffsetY, 1.0f},
        {s.flyTextDistScaleMod, 0.05f},
        {s.physicsDamageMod, 1.0f},
        {s.physicsDamageBarrier, 0.0f},
        {s.physicsKinematicMass, 10000.0f},
        {s.ProjectileMaxVelocityPercentToDestroy, 0.2f},
        {s.WaterFriction, 10.0f},
        {s.BalloonMaxHeight, 500.0f},
        {s.ScreenResolutionPercent, 1.0f},
    };
    // The comparison is exact, without a tolerance. The printed index counts from 0 in the table
    // above, so "float 3" means flyTextOffsetY.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(floats[i].first, floats[i].second) << "float " << i;
    // The mask has one bit per layer: 64 is 1 << 6, so layer 6 is the only one in it.
    EXPECT_EQ(s.floorLayerForIgnoreDamage.value, 64u);
    EXPECT_TRUE(s.floorLayerForIgnoreDamage.Contains(6));
    EXPECT_EQ(s.selectColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(s.InfinitySpriteName, "");
    EXPECT_EQ(s.TargetFrameRate, 60);
    EXPECT_TRUE(s.ScaleUpDataTypes.empty() && s.StartItems.empty() && s.Rarities.empty());
}

TEST_F(Settings, FieldsAndSubConfigurationsAreReadFromContent) {
    // Sub-configurations come in two forms here: CheatsSettings is written inline as an object
    // with its own type, while HardItemConfig names another file. Both must end up as usable
    // references.
    Write("GameSettings.json", R"({"$type": "GameSettings",
        "CheatsSettings": {"$type": "CheatsSettings", "IsDebugViewActionHolder": true},
        "HardItemConfig": {"$asset": "Items/Coins"},
        "StartItems": [{"Config": {"$asset": "Items/Coins"}, "Count": 100}],
        "Rarities": [{"Id": "Rare", "Weight": 2.5}],
        "floorLayerForIgnoreDamage": 4, "WaterFriction": 3})");
    Write("Items/Coins.json", R"({"$type": "ItemConfig", "Id": "coins"})");
    const GameSettings& s = AssetsManager::Settings();
    ASSERT_TRUE(s.CheatsSettings);
    EXPECT_TRUE(s.CheatsSettings->IsDebugViewActionHolder);
    // CheatsDefine is not in the inline object, so a nested configuration also keeps the start
    // values of the fields it leaves out.
    EXPECT_EQ(s.CheatsSettings->CheatsDefine, "CHEATS");
    ASSERT_TRUE(s.HardItemConfig);
    EXPECT_EQ(s.HardItemConfig->Id, "coins");
    ASSERT_EQ(s.StartItems.size(), 1u);
    // Both places name "Items/Coins", and the pointers must be equal: one path gives one shared
    // object, not a copy for each reference.
    EXPECT_EQ(s.StartItems[0].Config.Get(), s.HardItemConfig.Get());
    EXPECT_EQ(s.StartItems[0].Count, 100.0);
    ASSERT_EQ(s.Rarities.size(), 1u);
    EXPECT_EQ(s.Rarities[0].Weight, 2.5f);
    EXPECT_EQ(s.Rarities[0].UnlockPoints, 10);
    // The number replaces the whole mask and is not merged with the start value: 4 is 1 << 2, so
    // layer 2 is in it and layer 6 no longer is.
    EXPECT_EQ(s.floorLayerForIgnoreDamage.value, 4u);
    EXPECT_EQ(s.WaterFriction, 3.0f);
    EXPECT_EQ(s.BalloonMaxHeight, 500.0f);  // absent: keeps its start value
}

// "Pop" has two rows with times 1 and 2, and the lookup must give 1. "Shake" has no row and the
// empty type matches none, so both fall back to the 9 of DefaultData.
TEST_F(Settings, ScaleUpDataIsTheFirstRowOfTheTypeOrTheDefault) {
    Write("GameSettings.json", R"({"$type": "GameSettings", "DefaultData": {"Time": 9},
        "ScaleUpDataTypes": [{"Id": "Pop", "Data": {"Time": 1}}, {"Id": "Pop", "Data": {"Time": 2}},
                             {"Id": "Pulse", "Data": {"Time": 3}}]})");
    const GameSettings& s = AssetsManager::Settings();
    const std::pair<const char*, float> cases[] = {{"Pop", 1}, {"Pulse", 3}, {"Shake", 9}, {"", 9}};
    for (auto [type, time] : cases) EXPECT_EQ(s.GetScaleUpData(ScaleUpDataType(type)).Time, time) << type;
}

TEST_F(Settings, TheCurrentMapIsTheFirstWithTheActiveScenesName) {
    WriteMaps();
    struct Case {
        const char* Scene;
        const char* Title;  // null: no map
    };
    for (Case c : {Case{"Forest", "A"}, Case{"Desert", "Dunes"}, Case{"Lobby", nullptr}}) {
        SCOPED_TRACE(c.Scene);
        Open(c.Scene);
        // The capture starts after the scene is open, so lines logged while booting can't upset
        // the check for an empty log.
        LogCapture capture;
        MapConfig* map = AssetsManager::Settings().GetCurrentMapConfig();
        if (c.Title) {
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->Title, c.Title);
            EXPECT_TRUE(capture.Lines().empty());
            EXPECT_EQ(AssetsManager::Settings().GetCurrentSceneTitle(), c.Title);
        } else {
            EXPECT_EQ(map, nullptr);
            EXPECT_TRUE(
                capture.Has(LogLevel::Error, std::string("Not found mapConfig. SceneName = ") + c.Scene));
            // Drops the error of the map lookup just checked, so the next empty-log check covers
            // the title call alone.
            capture.Clear();
            EXPECT_EQ(AssetsManager::Settings().GetCurrentSceneTitle(), "unknown");
            EXPECT_TRUE(capture.Lines().empty());  // the title gives no log line
        }
    }
}

// MapsConfig stays null here, unlike the lobby case above, where a list exists but has no match.
// Callers must see the same result in both: a null map, one error line and the title "unknown".
TEST_F(Settings, WithoutAMapListTheCurrentMapIsAMissNotACrash) {
    Write("GameSettings.json", R"({"$type": "GameSettings"})");
    Open("Forest");
    LogCapture capture;
    EXPECT_EQ(AssetsManager::Settings().GetCurrentMapConfig(), nullptr);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Not found mapConfig. SceneName = Forest"));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(AssetsManager::Settings().GetCurrentSceneTitle(), "unknown");
}

TEST_F(Settings, WeaponsLoadOnceInPathOrder) {
    // The files are written as b, A, Melee/axe, which differs from the expected order, so a list
    // that kept the order of writing would fail.
    Write("Weapons/b.json", R"({"$type": "WeaponConfig", "Id": "b"})");
    Write("Weapons/A.json", R"({"$type": "WeaponConfig", "Id": "A", "HasAmmo": true})");
    Write("Weapons/Melee/axe.json",
          R"({"$type": "WeaponConfig", "Id": "axe", "SwitchWeaponConfig": {"$asset": "Weapons/b"},
              "WeaponPrefab": {"$template": "Views/Axe"}, "EquipEvent": {"typeName": "UIEvent_EquipWeapon2"}})");
    Write("Views/Axe.json", R"({"name": "AxeView"})");
    // This file has the right type but lies outside the Weapons folder, which shows that the
    // folder decides what is loaded, not the type.
    Write("Items/NotAWeapon.json", R"({"$type": "WeaponConfig", "Id": "elsewhere"})");
    const auto& weapons = AssetsManager::WeaponConfigs();
    std::vector<std::string> ids;
    for (const auto& w : weapons) ids.push_back(w->Id);
    // Byte-wise path order: "A" < "Melee/axe" < "b"; nothing from outside the folder.
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "axe", "b"}));
    EXPECT_TRUE(weapons[0]->HasAmmo);
    EXPECT_EQ(weapons[0]->AmmoCount, 10);
    EXPECT_TRUE(weapons[0]->ShowInHud);
    // Axe's reference must point at the very object in the list, so comparing weapon configs by
    // pointer works whether they came from the list or from another weapon.
    EXPECT_EQ(weapons[1]->SwitchWeaponConfig.Get(), weapons[2].get());
    // The weapon names its view's template and the message class its equipping sends.
    ASSERT_TRUE(weapons[1]->WeaponPrefab);
    EXPECT_EQ(weapons[1]->WeaponPrefab->Name(), "AxeView");
    // The type name in the JSON is resolved to the C++ message class. Without an EquipEvent entry,
    // as for "A", the type is an empty optional and must be tested before use.
    EXPECT_EQ(weapons[1]->EquipEvent.Type(), std::type_index(typeid(UIEvent_EquipWeapon2)));
    EXPECT_FALSE(weapons[0]->WeaponPrefab);
    EXPECT_FALSE(weapons[0]->EquipEvent.Type().has_value());
    // The same address on a second call shows that the list is kept, so references into it stay
    // usable between calls.
    EXPECT_EQ(&AssetsManager::WeaponConfigs(), &weapons);
}

TEST_F(Settings, ItemsAreKeyedByIdAndTheFirstOfADuplicateWins) {
    Write("Items/Coins.json", R"({"$type": "ItemConfig", "Id": "coins", "Title": "first"})");
    Write("Items/Gems.json", R"({"$type": "ItemConfig", "Id": "gems"})");
    // By path, Coins comes before OldCoins, so the item titled "first" is kept. The error names
    // the rejected file as Config1 and the kept one as Config2.
    Write("Items/OldCoins.json", R"({"$type": "ItemConfig", "Id": "coins", "Title": "second"})");
    LogCapture capture;
    const auto& items = AssetsManager::ItemConfigs();
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at("coins")->Title, "first");
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Same id = coins. Config1 = OldCoins; Config2 = Coins"));
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);

    struct Case {
        const char* Id;
        bool Found;
    };
    for (Case c : {Case{"gems", true}, Case{"coins", true}, Case{"ruby", false}, Case{"", false}}) {
        SCOPED_TRACE(c.Id);
        capture.Clear();
        // The out parameter starts with a real object. For an unknown or empty id the call must
        // therefore clear it, not merely return false and leave the caller with a stale config.
        std::shared_ptr<ItemConfig> config = std::make_shared<ItemConfig>();
        EXPECT_EQ(AssetsManager::TryGetItemConfig(c.Id, config), c.Found);
        if (c.Found) {
            ASSERT_TRUE(config);
            EXPECT_EQ(config->Id, c.Id);
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            EXPECT_FALSE(config);
            EXPECT_TRUE(capture.Has(LogLevel::Error, std::string("ItemConfig is null for itemId = ") + c.Id));
        }
    }
}

TEST_F(Settings, RaritiesAreKeyedByIdOnceAndTheFirstOfADuplicateWins) {
    Write("GameSettings.json", R"({"$type": "GameSettings", "Rarities": [
        {"Id": "Common", "UnlockPoints": 5}, {"Id": "Epic", "UnlockPoints": 30},
        {"Id": "Common", "UnlockPoints": 99}]})");
    // The capture must be in place before the first RarityDictionary call, because the duplicate
    // is reported while the dictionary is built. The row with 5 points wins over the later one
    // with 99.
    LogCapture capture;
    const auto& rarities = Facade::RarityDictionary();
    ASSERT_EQ(rarities.size(), 2u);
    EXPECT_EQ(rarities.at("Common").UnlockPoints, 5);
    EXPECT_EQ(rarities.at("Epic").UnlockPoints, 30);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Same rarity id = Common; the first row is kept"));

    // Built once: a later change to the settings' list is not seen.
    RarityInfo legendary;
    legendary.Id = "Legendary";
    Facade::Settings().Rarities.push_back(legendary);
    EXPECT_EQ(&Facade::RarityDictionary(), &rarities);
    EXPECT_FALSE(Facade::RarityDictionary().contains("Legendary"));
}
