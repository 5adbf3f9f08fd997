// The inventory facade: truncated changes and the change event, counts of ids not yet stored,
// the stock tests, withdrawals below zero, the item's inline icon and short count, amounts of no
// item, and the start items given once per save.
#include "RewardTestSupport.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveManager.h"
#include "game/meta/inventory/ProxyInventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Records every inventory change as an id and amount pair, in order, so that tests compare whole
// lists and catch extra or missing events as well as wrong amounts. Tests drive ProxyInventory,
// then check the stock, the recorded changes and the logged errors. The list is not emptied
// between steps, so a test that wants one step's events clears it first. The last test also goes
// through a save and a second start.
class Inventory : public game::test::RewardTest {
protected:
    using Change = std::pair<std::string, double>;

    void SetUp() override {
        RewardTest::SetUp();
        _token = ProxyInventory::OnInventoryChanged.Add(
            [this](const std::string& id, double change) { Changes.emplace_back(id, change); });
    }
    void TearDown() override {
        // The handler holds this fixture, so it leaves the list before the base class tears down
        // and the fixture is destroyed.
        ProxyInventory::OnInventoryChanged.Remove(_token);
        RewardTest::TearDown();
    }

    std::vector<Change> Changes;

private:
    engine::ListenerList<const std::string&, double>::Token _token = 0;
};

}  // namespace

TEST_F(Inventory, ChangesAreTruncatedTowardZeroAndTheEventCarriesTheChangeApplied) {
    struct Case {
        double Count;
        double Applied;
    };
    // The negative and high fractions tell truncation from its neighbours: flooring would turn
    // -2.5 into -3, and rounding would turn 2.7 into 3.
    const Case cases[] = {{2.5, 2}, {-2.5, -2}, {2.7, 2}, {-2.7, -2}, {3, 3}, {0.9, 0}, {-1, -1}};
    double expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        Changes.clear();
        ProxyInventory::AddToItem("coin", c.Count);
        // The stock carries over between cases, running 2, 0, 2, 0, 3, 3, 2. Fractions are dropped
        // from each change and don't build up in the total.
        expected += c.Applied;
        EXPECT_EQ(Count("coin"), expected);
        // Exactly one event is expected per call, even for 0.9, which is applied as 0. The first
        // case also shows that a change to an id not yet stored raises no separate event for its
        // zero.
        EXPECT_EQ(Changes, (std::vector<Change>{{"coin", c.Applied}}));
    }
}

TEST_F(Inventory, TheFirstReadOfAnIdStoresZeroAndRaisesOnceTheSecondReadRaisesNothing) {
    // Looks into the stored state directly, because asking GetItemCount would itself store the id.
    EXPECT_FALSE(Facade::State().InventoryState.Items.ContainsKey("new"));
    EXPECT_EQ(ProxyInventory::GetItemCount("new"), 0.0);
    EXPECT_TRUE(Facade::State().InventoryState.Items.ContainsKey("new"));
    EXPECT_EQ(Changes, (std::vector<Change>{{"new", 0.0}}));
    EXPECT_EQ(ProxyInventory::GetItemCount("new"), 0.0);
    EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(Inventory, EnoughIsTestedPerAmountAndAWithdrawalNeverRefuses) {
    ProxyInventory::AddToItem("coin", 60);
    struct Case {
        const char* Name;
        std::vector<ItemData> Price;
        bool Enough;
    };
    const Case cases[] = {
        {"exactly the stock", {Amount("Coin", 60)}, true},
        {"one more than the stock", {Amount("Coin", 61)}, false},
        {"nothing at all", {}, true},
        {"an item never stored", {Amount("Gem", 1)}, false},
        {"enough, then not enough", {Amount("Coin", 10), Amount("Gem", 1)}, false},
        // Each amount is tested alone: together they ask for more than the stock.
        {"the same item twice", {Amount("Coin", 50), Amount("Coin", 50)}, true},
    };
    // An empty price passes as no amount in it can fail, while an item never stored counts as 0
    // and fails a price of 1.
    for (const Case& c : cases) EXPECT_EQ(ProxyInventory::HasEnough(c.Price), c.Enough) << c.Name;

    // 60 - 50 - 50 leaves -40: both amounts are taken although the second exceeds what is left.
    ProxyInventory::Withdraw({Amount("Coin", 50), Amount("Coin", 50)});
    EXPECT_EQ(Count("coin"), -40.0);
    // A price of zero gets no special treatment: -40 is below 0, so it fails, while the equal
    // price of -40 passes.
    EXPECT_FALSE(ProxyInventory::HasEnough(Amount("Coin", 0)));
    EXPECT_TRUE(ProxyInventory::HasEnough(Amount("Coin", -40)));
}

TEST_F(Inventory, AnItemShowsItsInlineIconThenTheSeparatorThenItsShortCount) {
    EXPECT_EQ(Item("Coin")->GetIconString(), "<sprite name=\"Coin\">");
    struct Case {
        double Count;
        const char* Separator;
        const char* Text;
    };
    // Counts under a thousand stay plain, and larger ones keep one decimal: 12345 is 12.345
    // thousand, shown as 12.3K.
    for (const Case& c :
         {Case{12345, "", "<sprite name=\"Coin\">12.3K"}, Case{7, " ", "<sprite name=\"Coin\"> 7"},
          Case{2500000, "x", "<sprite name=\"Coin\">x2.5M"}})
        EXPECT_EQ(Amount("Coin", c.Count).ToStringWithIcon(c.Separator), c.Text);
}

TEST_F(Inventory, AnAmountOfNoItemIsSkippedWithOneLineForThatAmount) {
    ItemData nothing;
    // A count other than zero makes the missing item the only reason for skipping this amount.
    nothing.Count = 5;
    LogCapture capture;
    ProxyInventory::AddToItem(nothing);
    ProxyInventory::Withdraw({nothing, Amount("Coin", 1)});
    EXPECT_FALSE(ProxyInventory::HasEnough(nothing));
    // The stock is -1 by now, so the coin amount passes on its own and the refusal must come from
    // the amount without an item.
    EXPECT_FALSE(ProxyInventory::HasEnough(std::vector<ItemData>{Amount("Coin", -1), nothing}));
    EXPECT_EQ(Changes, (std::vector<Change>{{"coin", -1.0}}));
    EXPECT_EQ(Count("coin"), -1.0);
    // One line for the amount, however often it (or a list's copy of it) was met.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    ItemData other;
    ProxyInventory::AddToItem(other);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 2u) << "another amount has a line of its own";
}

TEST_F(Inventory, ACountThatIsNoNumberChangesNothing) {
    ProxyInventory::AddToItem("coin", 4);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        // A fresh capture per value requires each bad count to log its own error.
        LogCapture capture;
        // Drops the event of the opening 4 coins, and those of earlier rounds, before checking
        // that nothing was raised.
        Changes.clear();
        ProxyInventory::AddToItem("coin", bad);
        EXPECT_EQ(Count("coin"), 4.0);
        EXPECT_TRUE(Changes.empty());
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    }
}

TEST_F(Inventory, StartItemsAreGivenOncePerSaveWithTheFlagSetBeforeGiving) {
    BootEmpty();
    std::vector<bool> flagAtEachChange;
    auto token = ProxyInventory::OnInventoryChanged.Add([&](const std::string&, double) {
        // Reads the flag at the moment of each change, since looking after the giving could not
        // tell whether it was set before or after.
        flagAtEachChange.push_back(Facade::State().InventoryState.WasGiveStartItems);
    });
    // The start items are given here, not by BootEmpty.
    Global::Instance();
    EXPECT_EQ(Changes, (std::vector<Change>{{"coin", 100.0}, {"gem", 10.0}}));
    EXPECT_EQ(flagAtEachChange, (std::vector<bool>{true, true}));
    ProxyInventory::OnInventoryChanged.Remove(token);
    // The save must succeed before the state is dropped, as the second start has nothing else to
    // learn the flag and counts from.
    ASSERT_TRUE(SaveManager::SaveGameState());

    // A second start of the process with that save.
    Loop.reset();
    GameStateManager::Reset();
    AssetsManager::Reset();
    ResetStartupState();
    Loop = std::make_unique<engine::EngineLoop>();
    BootEmpty("Again");
    // Leaves only the second start's events to be checked.
    Changes.clear();
    Global::Instance();
    EXPECT_TRUE(Changes.empty());
    // Giving the items again would show 200 coins and 20 gems.
    EXPECT_EQ(Count("coin"), 100.0);
    EXPECT_EQ(Count("gem"), 10.0);
    EXPECT_TRUE(Facade::State().InventoryState.WasGiveStartItems);
}
