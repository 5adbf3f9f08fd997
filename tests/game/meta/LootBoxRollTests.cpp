// Rolling a loot box: which entries can be won, how rarity, entry and points are drawn, what the
// grant changes in the save and reports, and that every bought box keeps its own roll.
#include "LootBoxTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/meta/rewards/ProxyReward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Every test here starts from four Common entries, one Epic entry and "odd", whose rarity
// "Nowhere" has no row in the rarity table. Each test then writes its own offers over these
// entries and drives the box directly.
class LootBoxRoll : public game::test::LootBoxTest {
protected:
    void SetUp() override {
        LootBoxTest::SetUp();
        for (const char* id : {"a", "b", "c", "d"}) WriteEntry(id, "Common");
        WriteEntry("epic", "Epic");
        WriteEntry("odd", "Nowhere");
        // Common has the same minimum and maximum, so a Common win is worth exactly 3 points
        // unless the cap cuts it. An Epic win is worth 1 or 2. The tests below count on these
        // numbers and on the unlock points 10 and 5.
        WriteRarities(
            R"([{"Id": "Common", "Weight": 3, "UnlockPoints": 10, "MinRewardPoints": 3, "MaxRewardPoints": 3,
                           "DefaultWeightInRarity": 1},
                          {"Id": "Epic", "Weight": 1, "UnlockPoints": 5, "MinRewardPoints": 1, "MaxRewardPoints": 2}])");
        BootEmpty();
        // Seeding comes last, so each test starts from the same generator state whatever the boot
        // may have drawn before.
        engine::Random::Seed(36);
    }
    // Returns the first value stored under the key. An absent key gives the text "<missing>", so a
    // comparison fails with a readable value instead of reading past the list.
    static AnalyticsValue Property(const AnalyticsRawEvent& event, const std::string& key) {
        for (const auto& [name, value] : event.Data)
            if (name == key) return value;
        return AnalyticsValue(std::string("<missing>"));
    }
};

}  // namespace

// The roll is capped at what the entry still needs; the grant waits for the app-wide update,
// then unlocks, reports "final" and logs the totals.
TEST_F(LootBoxRoll, ARollThatReachesTheUnlockPointsGivesOnlyWhatIsMissingAndUnlocksOnTheNextUpdate) {
    auto offer = WriteOffer("box", {"a"});
    OpenLootBox& box = BoxOf(*offer);
    // Called for its effect alone. The queued reward is granted by the update of this app-wide
    // world.
    Global::Instance();
    // With 9 of 10 points saved only 1 is missing, so the usual Common roll of 3 is cut to 1.
    StateOf("a").Points = 9;
    box.Prepare();
    ASSERT_TRUE(box.Data());
    EXPECT_EQ(WonId(box), "a");
    EXPECT_EQ(box.Data()->RewardPoints, 1);
    ProxyReward::AddEvents(offer->Rewards);
    EXPECT_EQ(StateOf("a").Points, 9) << "nothing is granted before the app-wide world's update";

    // The capture starts after the roll and the queueing, so the line checked below can come only
    // from the frame that grants.
    LogCapture capture;
    Frame();
    EXPECT_EQ(StateOf("a").Points, 10);
    EXPECT_TRUE(StateOf("a").IsUnlockedByPoints);
    EXPECT_FALSE(box.Data()) << "the roll is forgotten once granted";
    EXPECT_TRUE(
        capture.Has(LogLevel::Info, "Open Loot Box. Reward: Id = a. RewardPoints = 1. TotalPoints = 10"));
    ASSERT_FALSE(LocalAnalytics::Events().empty());
    const AnalyticsRawEvent& event = LocalAnalytics::Events().back();
    EXPECT_EQ(event.Id, "LootboxOpen");
    EXPECT_EQ(Property(event, "type"), AnalyticsValue(std::string("final")));
    EXPECT_EQ(Property(event, "item id"), AnalyticsValue(std::string("a")));
    EXPECT_EQ(Property(event, "title"), AnalyticsValue(std::string("Title a")));
    // WriteOffer gives the box the offer's name as its Id, which is why the report says "box".
    EXPECT_EQ(Property(event, "lootboxId"), AnalyticsValue(std::string("box")));

    // Below the unlock points the report says "shards".
    StateOf("b").Points = 0;
    // A fresh entry goes from 0 to 3, well short of 10, so the points are kept without an unlock.
    auto second = WriteOffer("second", {"b"});
    BoxOf(*second).Prepare();
    ProxyReward::AddEvents(second->Rewards);
    Frame();
    EXPECT_EQ(StateOf("b").Points, 3);
    EXPECT_FALSE(StateOf("b").IsUnlockedByPoints);
    EXPECT_EQ(Property(LocalAnalytics::Events().back(), "type"), AnalyticsValue(std::string("shards")));
}

// Saved points alone decide whether an entry is still lootable: the cases never set
// IsUnlockedByPoints. At or above the unlock points it drops out, as 5 of 5 and 12 of 10 show. A
// box with nothing lootable, even one without entries, counts as held, and so does its offer.
TEST_F(LootBoxRoll, AnUnlockedEntryIsNeverRolledAndABoxWithNothingLeftCountsAsHeld) {
    struct Case {
        const char* Name;
        std::vector<std::string> Ids;
        std::map<std::string, int> Points;
        bool Has;
        std::vector<std::string> Lootable;
    };
    const Case cases[] = {
        {"nothing collected", {"a", "epic"}, {}, false, {"a", "epic"}},
        {"one at its unlock points", {"a", "epic"}, {{"epic", 5}}, false, {"a"}},
        {"one above them", {"a", "b"}, {{"a", 12}}, false, {"b"}},
        {"all unlocked", {"a", "epic"}, {{"a", 10}, {"epic", 5}}, true, {}},
        {"an empty box", {}, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The whole state is cleared before the case's points are set. Otherwise points from an
        // earlier case would keep entries out of this box.
        Facade::State().ContentsState = {};
        for (const auto& [id, points] : c.Points) StateOf(id).Points = points;
        // The reference points into the array, so the pointer difference is the case's index and
        // each case gets an offer file of its own.
        auto offer = WriteOffer(std::string("case") + std::to_string(&c - cases), c.Ids);
        OpenLootBox& box = BoxOf(*offer);
        EXPECT_EQ(box.Has(), c.Has);
        EXPECT_EQ(offer->IsBought(), c.Has);
        std::vector<std::string> lootable;
        for (const auto& entry : box.LootableContents()) lootable.push_back(entry.Get()->ContentId());
        // Vectors are compared, so the lootable entries must also keep the order in which the
        // offer lists them.
        EXPECT_EQ(lootable, c.Lootable);
        // One roll could miss an unlocked entry by luck, so the box is rolled twenty times.
        // Preparing again without a grant simply rolls anew.
        for (int roll = 0; roll < 20; ++roll) {
            box.Prepare();
            // With nothing to win, Prepare leaves no roll behind, and the checks below would read
            // an empty one.
            if (c.Lootable.empty()) {
                EXPECT_FALSE(box.Data());
                continue;
            }
            ASSERT_TRUE(box.Data());
            EXPECT_NE(std::find(c.Lootable.begin(), c.Lootable.end(), WonId(box)), c.Lootable.end())
                << WonId(box);
            EXPECT_EQ(box.Data()->AvailableContents.size(), c.Lootable.size());
        }
    }
}

// An entry that is empty or names no rarity row cannot be looted: one line for the box however
// often it is asked, and the rest of the box still works.
TEST_F(LootBoxRoll, AnEmptyEntryOrOneOfNoRarityIsNotLootableWithOneLogLine) {
    Write("Offers/bad.json",
          R"({"$type": "BuyByInventoryConfig", "Rewards": [{"$type": "OpenLootBox", "Id": "bad",
        "PossibleContents": [null, )" +
              Ref("odd") + "]}]}");
    Write("Offers/mixed.json", R"({"$type": "BuyByInventoryConfig", "Rewards": [{"$type": "OpenLootBox",
        "Id": "mixed", "PossibleContents": [)" +
                                   Ref("odd") + ", " + Ref("c") + "]}]}");
    auto bad = engine::Content::Load<BuyByInventoryConfig>("Offers/bad");
    auto mixed = engine::Content::Load<BuyByInventoryConfig>("Offers/mixed");
    ASSERT_TRUE(bad && mixed);
    LogCapture capture;
    EXPECT_TRUE(BoxOf(*bad).Has());
    BoxOf(*bad).Prepare();
    EXPECT_FALSE(BoxOf(*bad).Data());
    // Two unusable entries and several questions to the box still give a single line.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    capture.Clear();
    // Three rounds of asking and rolling log one line in total. "c" is the only lootable entry, so
    // it wins each time.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(BoxOf(*mixed).Has());
        BoxOf(*mixed).Prepare();
        EXPECT_EQ(WonId(BoxOf(*mixed)), "c");
    }
    EXPECT_EQ(
        capture.Texts(LogLevel::Error),
        std::vector<std::string>{
            "OpenLootBox \"mixed\": the entry \"odd\" names no rarity of the settings; it is never looted"});
}

// Rarity by its Weight, then the entry by DefaultWeightInRarity plus its saved points.
TEST_F(LootBoxRoll, TenThousandRollsFollowTheRarityWeightsAndThePointsAlreadyCollected) {
    // The shares follow from the weights. In the first case each rarity has one entry, so "a" gets
    // 3 / (3 + 1) = 0.75. In the second both are Common and only the entry draw matters: "a"
    // weighs 1 + 0 and "b" 1 + 3, which gives 1/5 and 4/5.
    struct Case {
        const char* Name;
        std::vector<std::string> Ids;
        std::map<std::string, int> Points;
        std::map<std::string, double> Shares;
    };
    const Case cases[] = {
        {"rarities 3:1", {"a", "epic"}, {}, {{"a", 0.75}, {"epic", 0.25}}},
        {"weight 1 plus points 0 and 3", {"a", "b"}, {{"b", 3}}, {{"a", 0.2}, {"b", 0.8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Facade::State().ContentsState = {};
        for (const auto& [id, points] : c.Points) StateOf(id).Points = points;
        auto offer = WriteOffer(std::string("stats") + std::to_string(&c - cases), c.Ids);
        OpenLootBox& box = BoxOf(*offer);
        std::map<std::string, int> wins;
        constexpr int kRolls = 10000;
        for (int roll = 0; roll < kRolls; ++roll) {
            // Rolling changes no saved points, so the weights stay the same over all the rolls.
            box.Prepare();
            ++wins[WonId(box)];
        }
        // The tolerance of 0.02 is more than four standard deviations for 10000 rolls at these
        // shares.
        for (const auto& [id, share] : c.Shares) EXPECT_NEAR(wins[id] / double(kRolls), share, 0.02) << id;
    }
}

TEST_F(LootBoxRoll, ASeedFixesTheRoll) {
    auto offer = WriteOffer("seeded", {"a", "b", "c", "d", "epic"});
    OpenLootBox& box = BoxOf(*offer);
    auto rolls = [&] {
        // The seed is set inside the lambda, so both runs start from the same state. Seeding once
        // outside would let the second run continue where the first stopped.
        engine::Random::Seed(7);
        std::vector<std::pair<std::string, int>> out;
        for (int i = 0; i < 30; ++i) {
            box.Prepare();
            out.emplace_back(WonId(box), box.Data()->RewardPoints);
        }
        return out;
    };
    const auto first = rolls();
    EXPECT_EQ(rolls(), first);
    std::set<std::string> won;
    for (const auto& roll : first) won.insert(roll.first);
    // Guards against a generator that repeats one value, which would pass the equality check
    // above.
    EXPECT_GT(won.size(), 2u) << "the draws vary within a run";
}

// Two boxes bought before the next update each keep their own roll: both are granted.
TEST_F(LootBoxRoll, EachTakenRollIsGrantedOnItsOwn) {
    auto offer = WriteOffer("twice", {"a", "epic"});
    OpenLootBox& box = BoxOf(*offer);
    Global::Instance();
    box.Prepare();
    // The win must be read before TakeRoll, which leaves the box without a roll.
    const std::string firstWin = WonId(box);
    const int firstPoints = box.Data()->RewardPoints;
    auto first = box.TakeRoll();
    EXPECT_FALSE(box.Data()) << "the roll moved to the copy";
    ASSERT_TRUE(first->Data());
    EXPECT_EQ(WonId(*first), firstWin);
    // The copy is queued, not the box, so the next Prepare cannot overwrite a roll that still
    // waits for its grant.
    ProxyReward::AddEvent(first);
    box.Prepare();
    const std::string secondWin = WonId(box);
    const int secondPoints = box.Data()->RewardPoints;
    ProxyReward::AddEvent(box.TakeRoll());
    Frame();
    std::map<std::string, int> expected;
    // Both rolls may win the same entry, so the points are added up: "a" twice gives 6 of 10,
    // "epic" twice at most 4 of 5. Neither sum reaches the unlock points, so no cap disturbs it.
    expected[firstWin] += firstPoints;
    expected[secondWin] += secondPoints;
    for (const auto& [id, points] : expected) EXPECT_EQ(StateOf(id).Points, points) << id;
}
