// Every operation of the facade sends its event with the catalogue's name and keys in order, and
// the values the game state and the scene give it.
#include "AnalyticsTestSupport.h"

#include "game/frame/entry/AGame.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/MapsConfig.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/rewards/RewardData.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <functional>

using namespace game;
using namespace game::test;

namespace {

// The helpers read the last entry of the journal, so a test must send an event through the facade
// before calling them: back() on an empty journal is undefined. The base fixture clears the
// journal before and after each test, so nothing carries over.
class AnalyticsCatalogueTest : public AnalyticsTest {
protected:
    // The keys of the last event the facade journaled, in order.
    static std::vector<std::string> LastKeys() {
        // Keys are copied in the sequence the event holds them, without sorting, so comparing with
        // an expected list also checks their order.
        std::vector<std::string> keys;
        for (const auto& [key, value] : LocalAnalytics::Events().back().Data) keys.push_back(key);
        return keys;
    }
    // The result refers into the journal itself. Use it before sending another event, since the
    // journal may then move its entries.
    static const AnalyticsValue& Value(const std::string& key) {
        for (const auto& [k, v] : LocalAnalytics::Events().back().Data)
            if (k == key) return v;
        // A missing key ends the test with the key's name in the message, instead of handing back
        // a default that could pass a comparison.
        throw std::out_of_range("no property " + key);
    }
    // Makes one entry of 5 pieces for each id, in the order given. An id must name a config the
    // base fixture writes, "Gem" or "Coin".
    static std::vector<ItemData> Price(std::initializer_list<const char*> ids) {
        std::vector<ItemData> price;
        for (const char* id : ids) {
            ItemData item;
            // The id becomes an asset path: "Gem" loads Items/Gem, the same path the test's
            // GameSettings name as the hard currency.
            item.Config =
                engine::AssetRef<ItemConfig>(engine::Content::Load<ItemConfig>(std::string("Items/") + id));
            item.Count = 5;
            price.push_back(item);
        }
        return price;
    }
};

// A reward whose id and titles are set by the test, for the text helpers that join them. The
// remaining overrides give empty answers and do nothing.
class TitledReward final : public RewardData {
public:
    TitledReward(std::string id, std::vector<std::string> titles)
        : _id(std::move(id)), _titles(std::move(titles)) {}
    std::string ItemId() const override { return _id; }
    std::vector<std::string> Titles() const override { return _titles; }
    std::string Tag1() const override { return ""; }
    std::string Tag2() const override { return ""; }
    std::vector<engine::Sprite> Icons() const override { return {}; }
    void GiveReward() override {}
    bool Has() const override { return false; }

private:
    std::string _id;
    std::vector<std::string> _titles;
};

}  // namespace

// Each row is checked twice: in the journal right after its call, then by position in the mobile
// record after a single frame. A new row needs its exact event name and its keys in sending order.
TEST_F(AnalyticsCatalogueTest, EveryOperationSendsItsNameAndKeysInOrder) {
    struct Case {
        std::function<void()> Send;
        const char* Name;
        std::vector<std::string> Keys;
    };
    // The lambdas run only at c.Send(), so the item configs they use are loaded then and not while
    // the table is built. The pay row needs "Gem" in its price, because a price without the hard
    // currency sends nothing and would fail the count check.
    const std::vector<Case> cases = {
        {[] { ProxyAnalytics::ItemPicked("crate", "Crate", "Props", "Boxes"); },
         "Item picked",
         {"item id", "title", "tag 1", "tag 2", "map id"}},
        {[] { ProxyAnalytics::ItemPlaced("crate", "Crate", "menu", "Props", "Boxes"); },
         "Item placed",
         {"item id", "title", "source", "tag 1", "tag 2", "map id"}},
        {[] { ProxyAnalytics::ItemMapPicked("crate", "Crate"); }, "Item map picked", {"item id", "title"}},
        {[] { ProxyAnalytics::WeaponSwapped("pistol"); }, "Weapon swapped", {"weapon id"}},
        {[] { ProxyAnalytics::WeaponPickup(true, "pistol"); }, "WeaponPickup", {"type", "itemId"}},
        {[] { ProxyAnalytics::MonsterKilled("Zombie", DamageReason::Unit); },
         "Monster killed",
         {"monster id", "source"}},
        {[] { ProxyAnalytics::PlayerKilled(DamageReason::Self); }, "Player killed", {"source"}},
        {[] { ProxyAnalytics::VehicleEnter(); }, "Vehicle enter", {}},
        {[] { ProxyAnalytics::VehicleExit("unmount"); }, "Vehicle exit", {"source"}},
        {[] { ProxyAnalytics::PortalPlayerEnter("Blue"); },
         "Portal player entrance",
         {"mapName", "portalId"}},
        {[] { ProxyAnalytics::ExitToMainMenu(); }, "Exit to main menu", {}},
        {[] { ProxyAnalytics::MapStart("Sandbox"); }, "Map start", {"map name"}},
        {[] { ProxyAnalytics::InterstitialShow("death"); },
         "InterstitialShow",
         {"placement name", "interstitialCount", "map id"}},
        {[] { ProxyAnalytics::RewardShow("gun", "Weapons", "Guns"); },
         "RewardShow",
         {"itemId", "rewardCount", "tag 1", "tag 2", "map id"}},
        {[] { ProxyAnalytics::HideSeekLevelStart("c1", "r1", GameType::SEEK); },
         "HideSeekLevelStart",
         {"chapter id", "level id", "mode type"}},
        {[] { ProxyAnalytics::HideSeekLevelEnd("c1", "r1", GameType::HIDE, true); },
         "HideSeekLevelEnd",
         {"chapter id", "level id", "mode type", "result"}},
        {[] { ProxyAnalytics::HardCurrencyEarn("shop", 3.0); },
         "HardCurrencyEarn",
         {"placement name", "value", "currencyCount"}},
        {[] { ProxyAnalytics::TryHardCurrencyPay(Price({"Gem"}), "crate", "Crate"); },
         "HardCurrencyPay",
         {"item id", "title", "map id"}},
        {[] { ProxyAnalytics::LootboxOpen("crate", "Crate", false, "box1"); },
         "LootboxOpen",
         {"item id", "title", "map id", "type", "lootboxId"}},
        {[] { ProxyAnalytics::RateUsResult(5); }, "RateUsResult", {"starsCount", "reviewCount"}},
    };
    Boot();
    // The frame run inside this call makes the providers. Without it the events sent below would
    // be handed to none and the mobile record would stay empty.
    StartAnalytics("RU");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Growth by exactly one shows that the call sent neither nothing nor a second event. It
        // also makes back() this row's event and not the one before.
        const size_t before = LocalAnalytics::Events().size();
        c.Send();
        ASSERT_EQ(LocalAnalytics::Events().size(), before + 1);
        EXPECT_EQ(LocalAnalytics::Events().back().Id, c.Name);
        EXPECT_EQ(LastKeys(), c.Keys);
    }
    // All rows' events wait in the queue until this update, which delivers them together in the
    // order they were sent.
    Frame();
    // The services got the same events with the same keys in the same order.
    const std::vector<Json> delivered = Events(Mobile().Record());
    // This must stop the test on a mismatch, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(delivered.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(delivered[i]["event"], cases[i].Name);
        std::vector<std::string> keys;
        // Json is the ordered kind here, which keeps members as written. The plain kind sorts them
        // by name and would hide a wrong order.
        for (const auto& [key, value] : delivered[i]["properties"].items()) keys.push_back(key);
        EXPECT_EQ(keys, cases[i].Keys);
    }
}

// An event value is a variant, and std::get throws when another alternative is held. Each get
// below therefore checks the stored type as well as the value.
TEST_F(AnalyticsCatalogueTest, ValueFormsBindIntegersAsIntegersAndAmountsAsDoubles) {
    Boot();
    // The event must report the saved counter as it stands: 4 in the save gives 4 in the event.
    Facade::State().StatisticState.InterstitialAdsCounter = 4;
    ProxyAnalytics::InterstitialShow("death");
    EXPECT_TRUE(std::holds_alternative<int32_t>(Value("interstitialCount")));
    EXPECT_EQ(std::get<int32_t>(Value("interstitialCount")), 4);
    // Puts hard currency in the inventory first, so currencyCount is compared with a real amount.
    // "value" carries only the 2.0 passed to the call.
    ProxyInventory::AddToItem("Gem", 7.0);
    ProxyAnalytics::HardCurrencyEarn("shop", 2.0);
    EXPECT_EQ(std::get<double>(Value("value")), 2.0);
    EXPECT_EQ(std::get<double>(Value("currencyCount")), ProxyInventory::GetItemCount("Gem"));
    ProxyAnalytics::HideSeekLevelEnd("c1", "r1", GameType::SEEK, false);
    EXPECT_EQ(std::get<std::string>(Value("mode type")), "seek");
    EXPECT_EQ(std::get<std::string>(Value("result")), "lose");
}

TEST_F(AnalyticsCatalogueTest, ItemPickedInTheLobbyCarriesLobbyAsItsMapId) {
    Boot();
    engine::GameObject::Create("Lobby")->AddComponent<Lobby>();
    Frame();
    // Checks the premise: if the lobby were not recognised, the map id below would come from
    // elsewhere.
    ASSERT_TRUE(Lobby::IsLobby());
    ProxyAnalytics::ItemPicked("crate", "Crate", "Props", "Boxes");
    // Comparing the whole journal with one complete event covers the name, key order, values and
    // the absence of further events. No frame is needed after the call, as the facade writes its
    // journal at once.
    const AnalyticsRawEvent expected{"Item picked",
                                     {{"item id", std::string("crate")},
                                      {"title", std::string("Crate")},
                                      {"tag 1", std::string("Props")},
                                      {"tag 2", std::string("Boxes")},
                                      {"map id", std::string("Lobby")}}};
    EXPECT_EQ(LocalAnalytics::Events(), std::vector<AnalyticsRawEvent>{expected});
}

// Goes through the lookup one link at a time: no shared data, shared data without a map, then a
// map whose title is returned.
TEST_F(AnalyticsCatalogueTest, TheMapIdIsTheCurrentMapsTitleAndEmptyWithoutSharedDataOrMap) {
    Boot();
    Facade::SharedData.reset();
    EXPECT_EQ(ProxyAnalytics::GetMapId(), "");
    // The local pointer keeps the lobby type, so the map can be set on the same object the facade
    // already holds.
    auto shared = std::make_shared<LobbySharedData>();
    Facade::SharedData = shared;
    EXPECT_EQ(ProxyAnalytics::GetMapId(), "");
    MapConfig map;
    map.Title = "Water park";
    // This is the address of a local variable, so the shared data must not be used after the test
    // ends.
    shared->CurrentMapConfig = &map;
    EXPECT_EQ(ProxyAnalytics::GetMapId(), "Water park");
    // Drops the facade's share before the local map goes away, so no later test reaches it through
    // the facade.
    Facade::SharedData.reset();
}

TEST_F(AnalyticsCatalogueTest, HardCurrencyPayIsSentOnlyForAPriceHoldingTheHardCurrency) {
    Boot();
    // Neither a price in another currency nor an empty price may leave an event behind.
    ProxyAnalytics::TryHardCurrencyPay(Price({"Coin"}), "crate", "Crate");
    ProxyAnalytics::TryHardCurrencyPay({}, "crate", "Crate");
    EXPECT_TRUE(LocalAnalytics::Events().empty());
    // The hard currency stands second here, so looking at just the first entry of the price would
    // miss it.
    ProxyAnalytics::TryHardCurrencyPay(Price({"Coin", "Gem"}), "crate", "Crate");
    ASSERT_EQ(LocalAnalytics::Events().size(), 1u);
    EXPECT_EQ(LocalAnalytics::Events()[0].Id, "HardCurrencyPay");
}

TEST_F(AnalyticsCatalogueTest, RateUsResultCountsTheReviewsOfTheSave) {
    Boot();
    ASSERT_EQ(Facade::State().StatisticState.RateUsReviewCount, 0);
    ProxyAnalytics::RateUsResult(4);
    ProxyAnalytics::RateUsResult(2);
    // The count includes the review being reported: from 0, the first call sends 1 and the second
    // sends 2. The number of stars has no effect on it.
    const std::vector<AnalyticsRawEvent> expected = {
        {"RateUsResult", {{"starsCount", 4}, {"reviewCount", 1}}},
        {"RateUsResult", {{"starsCount", 2}, {"reviewCount", 2}}},
    };
    EXPECT_EQ(LocalAnalytics::Events(), expected);
    EXPECT_EQ(Facade::State().StatisticState.RateUsReviewCount, 2);
}

TEST_F(AnalyticsCatalogueTest, TextHelpersJoinIdsAndTitlesWithSemicolons) {
    Boot();
    // The null entry in the middle must be tolerated and keep its place as an empty text between
    // two semicolons.
    const RewardList rewards = {std::make_shared<TitledReward>("gun", std::vector<std::string>{"Gun", "x1"}),
                                nullptr,
                                std::make_shared<TitledReward>("gem", std::vector<std::string>{"10"})};
    EXPECT_EQ(ProxyAnalytics::GetItemIdsStringList(rewards), "gun;;gem");
    // Titles within one reward are joined with nothing between them, so "Gun" and "x1" give
    // "Gunx1"; semicolons separate only the rewards.
    EXPECT_EQ(ProxyAnalytics::GetTitlesStringList(rewards), "Gunx1;;10");
    EXPECT_EQ(ProxyAnalytics::GetTitlesStringList(RewardList{}), "");
    EXPECT_EQ(ProxyAnalytics::GetItemIdsStringList(Price({"Coin", "Gem"})), "Coin;Gem");
    EXPECT_EQ(ProxyAnalytics::GetItemIdsStringList(std::vector<ItemData>{}), "");
}
