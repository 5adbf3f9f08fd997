// The reward queue of the app-wide world: queued rewards wait for that world's next update, which
// grants them all in order and tells the screens once; the queue holds the configuration's own
// reward objects; the first use of a content queues the catalogue's first-use rewards once.
#include "RewardTestSupport.h"
#include "game/frame/save/ContentsState.h"
#include "game/meta/inventory/InventorySystem.h"
#include "game/meta/rewards/ContentRewards.h"
#include "game/meta/rewards/GiveRewardEvent.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/meta/rewards/RewardSystem.h"
#include "game/meta/rewards/WeaponRewards.h"
#include "game/meta/shop/BuyByInventoryConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// Content is written before the scene boots. The tests then put rewards into the app-wide world,
// give it one update with Frame(), and compare the queue and the saved state before and after. The
// base settings start them with 100 coins and 10 gems.
class RewardQueue : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        Write("Catalogue/Chair.json", R"({"name": "Chair", "components": [{"$type": "ObjectPlaceHelper"},
            {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": "chair",
             "Title": "Chair"}}]})");
        Write("Weapons/Pistol.json", R"({"$type": "WeaponConfig", "Id": "pistol", "Title": "Pistol"})");
        // Two amounts, an unlock and a weapon that a queue cannot hand over.
        Write("Offer.json", R"({"$type": "BuyByInventoryConfig", "Rewards": [
            {"$type": "GiveInventoryItems", "Items": [{"Config": {"$asset": "Items/Coin"}, "Count": 7}]},
            {"$type": "GiveInventoryItems", "Items": [{"Config": {"$asset": "Items/Gem"}, "Count": 2}]},
            {"$type": "UnlockItem", "Helper": {"$template": "Catalogue/Chair", "$comp": "ObjectPlaceHelper"}},
            {"$type": "GiveWeapon", "WeaponConfig": {"$asset": "Weapons/Pistol"}}]})");
        BootEmpty();
    }
    // Reads the queue straight from the world's pool, so looking consumes nothing. The shared
    // pointers come back in the filter's order and compare by address, so a caller can check both
    // the order and the identity of the queued objects.
    std::vector<std::shared_ptr<RewardData>> Queued() {
        std::vector<std::shared_ptr<RewardData>> queued;
        engine::EcsWorld& world = Global::Instance()->World();
        auto& pool = world.GetPool<GiveRewardEvent>();
        for (int entity : world.Filter<GiveRewardEvent>().End()) queued.push_back(pool.Get(entity).Data);
        return queued;
    }
    // Asks for exactly one entry, so an id listed twice fails just like a missing one.
    static bool Unlocked(const std::string& id) {
        const auto& unlocked = Facade::State().OwnershipState.UnlockedItems;
        return std::count(unlocked.begin(), unlocked.end(), id) == 1;
    }
};

}  // namespace

TEST_F(RewardQueue, QueuedRewardsWaitForTheNextUpdateWhichGrantsThemAllAndTellsTheScreensOnce) {
    auto offer = engine::Content::Load<BuyByInventoryConfig>("Offer");
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->Rewards.size(), 4u);
    Global::Instance();
    Frame();
    EXPECT_EQ(GiveRewardMessages, 0) << "an update with an empty queue tells nobody";

    ProxyReward::AddEvents(offer->Rewards);
    // The queue holds the configuration's own elements, in list order.
    EXPECT_EQ(Queued(), offer->Rewards);
    EXPECT_EQ(Count("coin"), 100.0);
    EXPECT_EQ(Count("gem"), 10.0);
    EXPECT_FALSE(Unlocked("chair"));
    EXPECT_EQ(GiveRewardMessages, 0);

    // One update grants the whole list: 100 + 7 coins, 10 + 2 gems and the chair. Four queued
    // rewards still give a single message, since it belongs to the update and not to a reward.
    Frame();
    EXPECT_EQ(Count("coin"), 107.0);
    EXPECT_EQ(Count("gem"), 12.0);
    EXPECT_TRUE(Unlocked("chair"));
    EXPECT_TRUE(Facade::State().OwnershipState.OwnedWeapons.empty()) << "a queued GiveWeapon grants nothing";
    EXPECT_EQ(GiveRewardMessages, 1);
    EXPECT_TRUE(Queued().empty()) << "each queued reward lives for one update";

    // A coin reward left in the queue would show here as 114 coins.
    Frame();
    EXPECT_EQ(GiveRewardMessages, 1);
    EXPECT_EQ(Count("coin"), 107.0);
}

// The order matters: rewards must be granted before the last system deletes their events, or they
// would vanish ungranted. typeid compares the exact dynamic type, so a derived system in one of
// these places fails too.
TEST_F(RewardQueue, TheAppWideWorldRunsInventoryThenRewardsThenDeletesTheQueue) {
    Global* global = Global::Instance();
    const auto& systems = global->UpdateSystems()->GetAllSystems();
    ASSERT_EQ(systems.size(), 3u);
    EXPECT_EQ(typeid(*systems[0]), typeid(InventorySystem));
    EXPECT_EQ(typeid(*systems[1]), typeid(RewardSystem));
    EXPECT_EQ(typeid(*systems[2]), typeid(engine::EcsDelHereSystem<GiveRewardEvent>));
}

TEST_F(RewardQueue, TheFirstUseOfAnIdQueuesTheFirstUseRewardsOnce) {
    Write("Contents.json", R"({"$type": "ContentsConfig", "FirstUseContentRewards": [
        {"$type": "GiveInventoryItems", "Items": [{"Config": {"$asset": "Items/Coin"}, "Count": 5}]}]})");
    WriteSettings(R"([{"Config": {"$asset": "Items/Coin"}, "Count": 100}])",
                  R"(, "ContentsConfig": {"$asset": "Contents"})");
    Global::Instance();
    ContentsState& contents = Facade::State().ContentsState;
    struct Case {
        const char* Id;
        bool First;
        double CoinsAfter;
    };
    // The cases share one state, so their order matters: chair gives 100 + 5 = 105, its repeat
    // nothing, pistol 110, and chair still counts as used after another id. The Frame() in each
    // round empties the queue, so its size counts this call's rewards alone.
    for (const Case& c : {Case{"chair", true, 105}, Case{"chair", false, 105}, Case{"pistol", true, 110},
                          Case{"chair", false, 110}}) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(contents.SetWasFirstUse(c.Id), c.First);
        EXPECT_EQ(Queued().size(), c.First ? 1u : 0u);
        Frame();
        EXPECT_EQ(Count("coin"), c.CoinsAfter);
    }
}
