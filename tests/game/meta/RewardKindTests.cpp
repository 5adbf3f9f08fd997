// The reward kinds as content writes them: what each reports and shows, whether the player holds
// it before and after it is granted, the missing references of bad content (one line per reward),
// the look-up of one kind in a list and the loot-box screen that a reward opens.
#include "RewardTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/lootbox/UI_LootBoxes.h"
#include "game/meta/rewards/AdsRewards.h"
#include "game/meta/rewards/ContentRewards.h"
#include "game/meta/rewards/MapRewards.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/meta/rewards/ScreenRewards.h"
#include "game/meta/rewards/WeaponRewards.h"
#include "game/meta/shop/BuyByInventoryConfig.h"
#include "game/world/scenesave/SceneSaveManager.h"

#include <gtest/gtest.h>

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The fixture writes one offer that holds every reward kind, together with the catalogue, weapon,
// map and ad settings they refer to. Tests pick a reward by its place in that offer: 0 is the map
// change, 4 the items, 6 the loot-box screen and 9 the spawn. Inserting a kind shifts these
// numbers and the table of expectations along with them.
class RewardKinds : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The chair carries both components because SpawnItem refers to its ContentComponent and
        // UnlockItem to its ObjectPlaceHelper. Both rewards still report the same id, title and
        // tags.
        Write("Catalogue/Chair.json", R"({"name": "Chair", "components": [{"$type": "ObjectPlaceHelper"},
            {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": "chair",
             "Title": "Chair", "IconSprite": "Images/Chair.png"}, "_tag1": "Furniture", "_tag2": "Chairs"}]})");
        // The tags "Weapons" and "Guns" expected for GiveWeapon stand only here, not in the reward
        // or the weapon config. The entry is tied to the weapon through its Config.
        Write("Catalogue/PistolEntry.json",
              R"({"name": "PistolEntry", "components": [{"$type": "ContentComponent",
            "_contentData": {"$type": "WeaponContentData", "Config": {"$asset": "Weapons/Pistol"}},
            "_tag1": "Weapons", "_tag2": "Guns"}]})");
        Write("Contents.json", R"({"$type": "ContentsConfig", "AllObjects": [
            {"$template": "Catalogue/Chair", "$comp": "ContentComponent"},
            {"$template": "Catalogue/PistolEntry", "$comp": "ContentComponent"}]})");
        Write("Weapons/Pistol.json", R"({"$type": "WeaponConfig", "Id": "pistol", "Title": "Pistol",
            "Sprite": "Images/Pistol.png"})");
        // The rifle has no sprite and no catalogue entry. The table expects empty tags for it but
        // still one icon, so an unset sprite counts as an icon.
        Write("Weapons/Rifle.json", R"({"$type": "WeaponConfig", "Id": "rifle", "Title": "Rifle"})");
        Write("Maps/Forest.json", R"({"$type": "MapConfig", "SceneName": "Forest", "Title": "Deep forest",
            "Icon": "Images/Forest.png"})");
        // The interstitial icon is left out on purpose of the table: the reward still reports one
        // icon, so its icon and title counts agree and the popup can show it.
        Write("Ads.json", R"({"$type": "AdsSettings", "DisableBannerTitle": "No banners",
            "DisableBannerIcon": "Images/NoBanner.png", "DisableInterstitialTitle": "No breaks"})");
        // The player starts with no items, so the counts checked after the grants are exactly what
        // the rewards added.
        WriteSettings(R"([])",
                      R"(, "ContentsConfig": {"$asset": "Contents"}, "AdsSettings": {"$asset": "Ads"})");
        // Every kind once, in the table's order.
        Write("Offer.json", R"({"$type": "BuyByInventoryConfig", "Rewards": [
            {"$type": "ChangeMap", "Config": {"$asset": "Maps/Forest"}},
            {"$type": "DisableBannerAds"},
            {"$type": "DisableInterstitialAds"},
            {"$type": "DisableRewardedAds"},
            {"$type": "GiveInventoryItems", "Tag1": "Shop", "Tag2": "Coins", "Items": [
                {"Config": {"$asset": "Items/Coin"}, "Count": 5}, {"Config": {"$asset": "Items/Gem"}, "Count": 2.5}]},
            {"$type": "GiveWeapon", "WeaponConfig": {"$asset": "Weapons/Pistol"}},
            {"$type": "OpenLootBoxesUI"},
            {"$type": "GiveOwnedWeapon", "WeaponConfig": {"$asset": "Weapons/Rifle"}},
            {"$type": "ShowRateUs"},
            {"$type": "SpawnItem", "Content": {"$template": "Catalogue/Chair", "$comp": "ContentComponent"}},
            {"$type": "UnlockItem", "Helper": {"$template": "Catalogue/Chair", "$comp": "ObjectPlaceHelper"}}]})");
        BootEmpty();
        Offer = engine::Content::Load<BuyByInventoryConfig>("Offer");
    }
    std::shared_ptr<BuyByInventoryConfig> Offer;
};

}  // namespace

// Each kind is asked for its id, texts, tags and icons, then for Has before and after the grant.
// Only lasting gifts turn to held: ads switched off, an owned weapon, an unlocked item. Currency,
// a plain GiveWeapon and the rating prompt stay not held, so they can be given again.
TEST_F(RewardKinds, EachKindReportsShowsAndHoldsWhatItGives) {
    struct Case {
        const char* Kind;
        std::string ItemId;
        std::vector<std::string> Titles;
        std::string Tag1, Tag2;
        size_t Icons;
        bool HasBefore;
        bool Grant;  // granted here (the map change and the spawn are granted in tests of their own)
        bool HasAfter;
    };
    // The loot-box screen is the one kind held before any grant, since this scene has no screen
    // manager. DisableRewardedAds reports the id "DisableRewardAds", so a reported id need not
    // equal the type name.
    const Case cases[] = {
        {"ChangeMap", "Forest", {"Deep forest"}, "", "", 1, false, false, false},
        {"DisableBannerAds", "DisableBannerAds", {"No banners"}, "", "", 1, false, true, true},
        {"DisableInterstitialAds", "DisableInterstitialAds", {"No breaks"}, "", "", 1, false, true, true},
        {"DisableRewardedAds", "DisableRewardAds", {"DisableRewardAds"}, "", "", 0, false, true, true},
        {"GiveInventoryItems", "coin;gem", {"5", "2.5"}, "Shop", "Coins", 2, false, true, false},
        {"GiveWeapon", "pistol", {"Pistol"}, "Weapons", "Guns", 1, false, true, false},
        {"OpenLootBoxesUI", "", {}, "", "", 0, true, false, true},
        {"GiveOwnedWeapon", "rifle", {"Rifle"}, "", "", 1, false, true, true},
        {"ShowRateUs", "ShowRateUs", {"ShowRateUs"}, "", "", 0, false, true, false},
        {"SpawnItem", "chair", {"Chair"}, "Furniture", "Chairs", 1, false, false, false},
        {"UnlockItem", "chair", {"Chair"}, "Furniture", "Chairs", 1, false, true, true},
    };
    ASSERT_TRUE(Offer);
    // The loop indexes both lists with one counter, so a difference in length must stop the test
    // here.
    ASSERT_EQ(Offer->Rewards.size(), std::size(cases));
    LogCapture capture;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Kind);
        RewardData* reward = Offer->Rewards[i].get();
        ASSERT_NE(reward, nullptr);
        // The typeid of the dereferenced pointer gives the actual class, so a reward out of order
        // is caught by its registered name before its values mislead.
        EXPECT_EQ(engine::TypeRegistry::Instance().FindByType(typeid(*reward))->Name(), c.Kind);
        EXPECT_EQ(reward->ItemId(), c.ItemId);
        EXPECT_EQ(reward->Titles(), c.Titles);
        EXPECT_EQ(reward->Tag1(), c.Tag1);
        EXPECT_EQ(reward->Tag2(), c.Tag2);
        EXPECT_EQ(reward->Icons().size(), c.Icons);
        EXPECT_EQ(reward->Has(), c.HasBefore);
        if (c.Grant) reward->GiveReward();
        EXPECT_EQ(reward->Has(), c.HasAfter);
    }
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty()) << capture.Texts(LogLevel::Error).front();
    // What the grants changed, and nothing else.
    const GameState& state = Facade::State();
    // Only the rifle is stored. The pistol was granted through GiveWeapon, which leaves no mark
    // among the owned weapons.
    EXPECT_EQ(state.OwnershipState.OwnedWeapons, std::vector<std::string>{"rifle"});
    EXPECT_EQ(state.OwnershipState.UnlockedItems, std::vector<std::string>{"chair"});
    EXPECT_EQ(Count("coin"), 5.0);
    // The amount of 2.5 gems adds 2 to the inventory, although the title shows "2.5".
    EXPECT_EQ(Count("gem"), 2.0);
    // Showing the rating prompt does not by itself mark the rating as completed.
    EXPECT_FALSE(state.GeneralState.RateUsCompleted);
    EXPECT_EQ(Offer->Rewards[0]->Icons()[0].path, "Images/Forest.png");
    EXPECT_EQ(Offer->Rewards[4]->Icons()[1].path, "Images/Gem.png");
}

TEST_F(RewardKinds, MissingReferencesLogOneLinePerRewardAndGrantNothing) {
    struct Case {
        std::shared_ptr<RewardData> Reward;
        const char* Line;
    };
    // These rewards are made in code with no reference set, as if the content had left the field
    // out.
    const Case cases[] = {
        {std::make_shared<ChangeMap>(), "config is null"},
        {std::make_shared<GiveOwnedWeapon>(), "config is null"},
        {std::make_shared<UnlockItem>(), "helper is null"},
        {std::make_shared<SpawnItem>(), "helper is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        LogCapture capture;
        // Six calls per reward, three grants and three questions, must share one line, so the
        // reward has to remember that it has already logged. The missing reference also reads as
        // not held.
        for (int i = 0; i < 3; ++i) {
            c.Reward->GiveReward();
            EXPECT_FALSE(c.Reward->Has());
        }
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.Line});
    }
    const GameState& state = Facade::State();
    EXPECT_TRUE(state.OwnershipState.OwnedWeapons.empty());
    EXPECT_TRUE(state.OwnershipState.UnlockedItems.empty());
    // The map change without a config must leave the running scene in place.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Main");
}

TEST_F(RewardKinds, ASpawnWhereNoMapRunsLogsThatTheGameIsNotInitAndMakesNothing) {
    auto* spawn = static_cast<SpawnItem*>(Offer->Rewards[9].get());
    engine::GameObject* point = engine::GameObject::Create("Point");
    // A spawn point is supplied, so its absence cannot be the reason why nothing is made.
    spawn->SpawnPoint = point->GetTransform();
    // The count is compared with an earlier one, not with zero, as content components may exist
    // before the spawn.
    const auto before = engine::Object::FindObjectsOfType<ContentComponent>().size();
    // The boot scene runs no scene world; the lobby runs one that is no map.
    for (const bool lobby : {false, true}) {
        SCOPED_TRACE(lobby ? "lobby" : "boot");
        // The round without the lobby has to come first, because the lobby object stays in the
        // scene once it is made.
        if (lobby) engine::GameObject::Create("Lobby")->AddComponent<Lobby>();
        Frame();
        ASSERT_EQ(Lobby::IsLobby(), lobby);
        // Each round has its own capture and expects one line from the same reward. Unlike a
        // missing reference, this message is logged again on a later attempt.
        LogCapture capture;
        spawn->GiveReward();
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"Game Is Not Init"});
        // The extra frame gives an object that appears late the chance to be counted too.
        Frame();
        EXPECT_EQ(engine::Object::FindObjectsOfType<ContentComponent>().size(), before);
    }
}

TEST_F(RewardKinds, AMapChangeSavesTheMapReportsItsStartAndItsSceneRunsFromTheNextFrame) {
    // The name must match the SceneName of the map config, through which the reward finds the
    // scene.
    Source->Add("Forest", [](engine::Scene& s) { engine::GameObject::Create("Tree", &s); });
    int snapshots = 0;
    SceneSaveManager::TakeSnapshot = [&] { ++snapshots; };
    Offer->Rewards[0]->GiveReward();
    // No frame has run since the grant, so the snapshot is taken inside GiveReward while the old
    // scene is still there to be saved.
    EXPECT_EQ(snapshots, 1);
    // The report carries the map's title "Deep forest", not its scene name "Forest", and it is
    // already sent before the scene changes.
    EXPECT_EQ(LocalAnalytics::Events(),
              (std::vector<AnalyticsRawEvent>{{"Map start", {{"map name", std::string("Deep forest")}}}}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Main")
        << "the running scene finishes its frame";
    // The scene switch takes effect in this frame, which also builds the tree.
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Forest");
    EXPECT_NE(engine::GameObject::Find("Tree"), nullptr);
}

// The look-up answers through its return value and its second argument, and the two must agree. A
// null in the list is stepped over and does not end the search.
TEST_F(RewardKinds, TheLookUpOfOneKindSkipsNullsAndOtherKinds) {
    auto unlock = std::make_shared<UnlockItem>();
    struct Case {
        const char* Name;
        RewardList List;
        UnlockItem* Found;
    };
    const Case cases[] = {
        {"null, then the unlock", {nullptr, unlock}, unlock.get()},
        {"empty", {}, nullptr},
        {"another kind, then the unlock", {ItemsReward({}), unlock}, unlock.get()},
        {"no unlock", {ItemsReward({}), nullptr}, nullptr},
    };
    for (const Case& c : cases) {
        // The pointer starts out set, so a failed search passes only if it resets the pointer to
        // null and does not merely leave it alone.
        UnlockItem* found = unlock.get();
        EXPECT_EQ(ProxyReward::TryGetRewardData(c.List, found), c.Found != nullptr) << c.Name;
        EXPECT_EQ(found, c.Found) << c.Name;
    }
}

TEST_F(RewardKinds, TheLootBoxScreenIsMadeAndCountedOpenWithoutItsShowStep) {
    auto* open = static_cast<OpenLootBoxesUI*>(Offer->Rewards[6].get());
    // Has also answers without a screen manager: a screen that cannot be opened counts as held.
    EXPECT_TRUE(open->Has()) << "no screen manager, so no loot-box screen to open";
    Write("UI/LootBoxes.json", R"({"name": "LootBoxes", "components": [{"$type": "UI_LootBoxes"}]})");
    Source->Add("WithScreens", [](engine::Scene& s) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
        canvas->SetActive(false);
        UIMain* ui = canvas->AddComponent<UIMain>();
        ui->uiHolder = engine::GameObject::Create("UI", &s)->GetTransform();
        ui->uiHolderPopup = engine::GameObject::Create("Popups", &s)->GetTransform();
        // The reward finds the loot-box screen in this list, so the template's component has to be
        // in it before the screen is asked for.
        ui->all.emplace_back(engine::Content::LoadTemplate("UI/LootBoxes")->GetComponent<UI_LootBoxes>());
        canvas->SetActive(true);
    });
    engine::SceneManager::LoadScene("WithScreens");
    Frame();
    ASSERT_TRUE(UIMain::IsInit());
    // Has stays true for a new reason: the manager now exists, but there is no box to open. Asking
    // also looks up the template, and the next check relies on that.
    EXPECT_TRUE(open->Has()) << "no loot box can be opened yet";
    EXPECT_TRUE(open->_lootBoxesPrefab) << "the template found is kept";
    // GiveReward does not depend on Has: the screen opens although the reward counts as held.
    open->GiveReward();
    UIMain* ui = UIMain::Instance();
    ASSERT_TRUE(ui->IsOpen<UI_LootBoxes>());
    UI_LootBoxes* screen = ui->Get<UI_LootBoxes>();
    EXPECT_TRUE(screen->GetGameObject()->ActiveInHierarchy());
    // The screen is placed under the popup holder, not under the holder of ordinary screens.
    EXPECT_EQ(screen->GetTransform()->Parent(), ui->uiHolderPopup.Get());
    open->GiveReward();
    EXPECT_EQ(ui->openUI.size(), 1u) << "asked again, the open screen is the answer";
}

// The running totals show when each report is made: 10 + 5 = 15 for the first gems, then 15 + 3 =
// 18 for the second. Reporting after the whole list was added would give 18 both times. The coins
// between them must leave no event.
TEST_F(RewardKinds, EachHardCurrencyItemIsReportedRightAfterItWasAdded) {
    Facade::State().InventoryState.Items.Set("gem", 10);
    // The second argument, "shop", comes back as the placement name of each report.
    auto reward = ItemsReward({Amount("Gem", 5), Amount("Coin", 4), Amount("Gem", 3)}, "shop");
    reward->GiveReward();
    auto earn = [](double value, double count) {
        return AnalyticsRawEvent{
            "HardCurrencyEarn",
            {{"placement name", std::string("shop")}, {"value", value}, {"currencyCount", count}}};
    };
    // The soft coins are not reported.
    EXPECT_EQ(LocalAnalytics::Events(), (std::vector<AnalyticsRawEvent>{earn(5.0, 15.0), earn(3.0, 18.0)}));
}
