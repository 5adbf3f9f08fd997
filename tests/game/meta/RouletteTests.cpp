// The loot-box screen and the roulette: buying an offer pays, rolls and spins the roulette to the
// roll on real time; the row of slots, its wrap and where the won slot stops; the win's progress
// and reward popup; offers with nothing left and offers that cannot be paid.
#include "LootBoxTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/lootbox/LootBoxPurchase.h"
#include "game/meta/lootbox/OpenLootBoxesButton.h"
#include "game/meta/lootbox/UI_LootBoxes.h"
#include "game/meta/lootbox/UI_Roulette.h"
#include "game/meta/shop/ProxyUI.h"
#include "game/meta/shop/UI_Reward.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

namespace {

// Frames last exactly 1/64 s, so Frame(n * kFramesPerSecond) runs n seconds without rounding.
constexpr int kFramesPerSecond = 64;

// Boots a scene whose UIMain knows three screens, then presses buttons or calls a purchase, runs
// frames, and reads the slots, the saved state and the popup. The expected positions and frame
// counts rest on the sizes and times written in the templates.
class Roulette : public game::test::LootBoxTest {
protected:
    void SetUp() override {
        LootBoxTest::SetUp();
        // One rarity holds all eight entries, and its smallest and largest roll are both 2. The
        // amount of a win is therefore fixed although the won entry is not, and 10 points unlock
        // an entry.
        for (int i = 0; i < 8; ++i) WriteEntry("e" + std::to_string(i), "Common");
        WriteRarities(R"([{"Id": "Common", "Weight": 1, "UnlockPoints": 10, "MinRewardPoints": 2,
                           "MaxRewardPoints": 2, "DefaultWeightInRarity": 1}])");
        WriteOffer("three", {"e0", "e1", "e2"}, 30);
        WriteOffer("eight", {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7"}, 30);
        WriteTemplates();
        // Only counts the requests for the hub. The hook captures the fixture, so TearDown has to
        // clear it before the fixture is gone.
        ProxyUI::ShowShopHud = [this] { ++HubRequests; };
        Source->Add("Screens", [](engine::Scene& s) {
            engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
            // The canvas stays inactive while UIMain gets its holders and screens, so that it
            // wakes with all of them set. The templates must already be written by now, because
            // the loop loads them.
            canvas->SetActive(false);
            UIMain* ui = canvas->AddComponent<UIMain>();
            ui->animatePopup = false;
            ui->uiHolder = engine::GameObject::Create("UI", &s)->GetTransform();
            ui->uiHolderPopup = engine::GameObject::Create("Popups", &s)->GetTransform();
            for (const char* name : {"UI/LootBoxes", "UI/Roulette", "UI/Reward"})
                ui->all.emplace_back(engine::Content::LoadTemplate(name)->GetComponent<UIComponent>());
            canvas->SetActive(true);
        });
        Loop->Boot("Screens");
        Global::Instance();
        Frame();
        engine::Random::Seed(104);
    }
    // The time scale is global and one test sets it to 0; left like that, it would also stop
    // scaled time for later tests.
    void TearDown() override {
        ProxyUI::ShowShopHud = nullptr;
        engine::Time::SetTimeScale(1.0f);
        LootBoxTest::TearDown();
    }
    // The "$obj" references name objects by their id within the same template, so an id and its
    // references must change together. A slot is 375 wide and its parent row 1080, and the slot
    // positions follow from these two numbers. The half seconds of the bar and the unlock decide
    // how long a win goes on after the spin.
    void WriteTemplates() {
        Write("UI/Slot.json",
              R"({"name": "Slot", "components": [{"$type": "RectTransform", "sizeDelta": [375, 375]},
            {"$type": "UIRouletteSlot", "_titleText": {"$obj": "title", "$comp": "Text"},
             "_rewardPointsPanel": {"$obj": "points", "$comp": "UIRewardPointsPanel"},
             "_animateProgressBar": {"$obj": "bar", "$comp": "AnimateProgressBar"},
             "_unlockEffectHolder": {"$obj": "unlock"}, "_unlockTime": 0.5}],
            "children": [{"id": "title", "name": "Title", "components": [{"$type": "Text"}]},
                {"id": "points", "name": "Points", "components": [{"$type": "UIPanel"}, {"$type": "Text"},
                 {"$type": "UIRewardPointsPanel", "_text": {"$obj": "points", "$comp": "Text"}}]},
                {"id": "bar", "name": "Bar", "components": [{"$type": "AnimateProgressBar", "_animTime": 0.5,
                 "_progressText": {"$obj": "barText", "$comp": "Text"}}],
                 "children": [{"id": "barText", "name": "BarText", "components": [{"$type": "Text"}]}]},
                {"id": "unlock", "name": "Unlock", "active": false}]})");
        Write("UI/Roulette.json", R"({"name": "Roulette", "components": [{"$type": "UI_Roulette",
            "_backButton": {"$obj": "back", "$comp": "Button"}, "_rouletteView": {"$obj": "view", "$comp": "UIRouletteView"},
            "_buyButton": {"$obj": "buy", "$comp": "UI_BuyLootBoxButton"}}],
            "children": [{"id": "view", "name": "View", "components": [{"$type": "UIRouletteView",
                  "_slotPrefab": {"$template": "UI/Slot", "$comp": "UIRouletteSlot"},
                  "_slotParent": {"$obj": "slots", "$comp": "RectTransform"}}],
                  "children": [{"id": "slots", "name": "Slots", "components": [{"$type": "RectTransform",
                      "sizeDelta": [1080, 400]}]}]},
                {"id": "back", "name": "Back", "components": [{"$type": "Button"}]},
                {"id": "buy", "name": "Buy", "components": [{"$type": "Button"}, {"$type": "UI_BuyLootBoxButton",
                  "_button": {"$obj": "buy", "$comp": "Button"}}]}]})");
        // The boxes are listed as three, then eight, and the callers of Box() rely on that order.
        // Only the first has a price text, so the price is checked there.
        Write("UI/LootBoxes.json", R"({"name": "LootBoxes", "components": [{"$type": "UI_LootBoxes",
            "_backButton": {"$obj": "back", "$comp": "Button"},
            "_lootBoxes": [{"$obj": "three", "$comp": "UI_LootBox"}, {"$obj": "eight", "$comp": "UI_LootBox"}]}],
            "children": [{"id": "back", "name": "Back", "components": [{"$type": "Button"}]},
              {"id": "three", "name": "Three", "components": [{"$type": "UI_LootBox",
                "_data": {"$type": "InventoryShopItemData", "Title": "Three", "Config": {"$asset": "Offers/three"}},
                "_button": {"$obj": "buyThree", "$comp": "UI_BuyLootBoxButton"}}],
               "children": [{"id": "buyThree", "name": "Buy", "components": [{"$type": "Button"},
                 {"$type": "UI_BuyLootBoxButton", "_button": {"$obj": "buyThree", "$comp": "Button"},
                  "_priceText": {"$obj": "priceThree", "$comp": "Text"}}],
                 "children": [{"id": "priceThree", "name": "Price", "components": [{"$type": "Text"}]}]}]},
              {"id": "eight", "name": "Eight", "components": [{"$type": "UI_LootBox",
                "_data": {"$type": "InventoryShopItemData", "Title": "Eight", "Config": {"$asset": "Offers/eight"}},
                "_button": {"$obj": "buyEight", "$comp": "UI_BuyLootBoxButton"}}],
               "children": [{"id": "buyEight", "name": "Buy", "components": [{"$type": "Button"},
                 {"$type": "UI_BuyLootBoxButton", "_button": {"$obj": "buyEight", "$comp": "Button"}}]}]}]})");
        Write("UI/Cell.json", R"({"name": "Cell", "components": [{"$type": "UI_RewardCell",
            "_text": {"$obj": "text", "$comp": "Text"}}],
            "children": [{"id": "text", "name": "Text", "components": [{"$type": "Text"}]}]})");
        Write("UI/Reward.json", R"({"name": "Reward", "components": [{"$type": "UI_Reward",
            "_claimButton": {"$obj": "claim", "$comp": "Button"}, "_cellParent": {"$obj": "cells"},
            "_cellPrefab": {"$template": "UI/Cell", "$comp": "UI_RewardCell"}}],
            "children": [{"id": "cells", "name": "Cells"}, {"id": "claim", "name": "Claim",
                          "components": [{"$type": "Button"}]}]})");
    }
    UI_LootBoxes* OpenLootBoxes() {
        UI_LootBoxes* screen = UIMain::Instance()->Get<UI_LootBoxes>();
        screen->Show();
        Frame();
        return screen;
    }
    static UI_LootBox& Box(UI_LootBoxes& screen, int i) { return *screen._lootBoxes.at(i).Get(); }
    static const ContentComponent* Entry(const std::string& id) {
        return engine::Content::LoadTemplate("Catalogue/" + id)->GetComponent<ContentComponent>();
    }
    static float X(const engine::ObjRef<UIRouletteSlot>& slot) {
        return slot.Get()->Rect()->AnchoredPosition().x;
    }
    int HubRequests = 0;
};

}  // namespace

TEST_F(Roulette, TheRowRepeatsTheShuffledEntriesToAtLeastSevenSlotsAndWrapsFromTheFifth) {
    UI_Roulette* roulette = UIMain::Instance()->Get<UI_Roulette>();
    UIRouletteView& view = *roulette->_rouletteView.Get();
    struct Case {
        std::vector<std::string> Ids;
        size_t Slots;
    };
    // The entries are repeated as a whole until there are at least seven slots: three make 3, 6,
    // then 9, while eight are enough at once. Each entry thus shows equally often, 9 / 3 = 3 times
    // or 8 / 8 = once. Setting content again replaces the earlier row instead of adding to it.
    const Case cases[] = {{{"e0", "e1", "e2"}, 9}, {{"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7"}, 8}};
    for (const Case& c : cases) {
        OpenLootBoxData data;
        for (const std::string& id : c.Ids) data.AvailableContents.emplace_back(Entry(id));
        data.RewardContent = data.AvailableContents[0];
        data.RewardPoints = 1;
        view.SetContent(data);
        ASSERT_EQ(view.Slots().size(), c.Slots);
        std::map<std::string, int> shown;
        for (const auto& slot : view.Slots()) ++shown[slot.Get()->Content()->ContentId()];
        for (const std::string& id : c.Ids) EXPECT_EQ(shown[id], int(c.Slots / c.Ids.size())) << id;
    }
    // n = 9, b = 375, w = 1080: slots 0 to 3 right of the centre line, slot 4 far to the left.
    OpenLootBoxData nine;
    for (const char* id : {"e0", "e1", "e2"}) nine.AvailableContents.emplace_back(Entry(id));
    nine.RewardContent = nine.AvailableContents[0];
    view.SetContent(nine);
    // Slot 0 lies at (1080 - 375) / 2 = 352.5 and each next one 375 further. Slot 4 would lie at
    // 352.5 + 4 * 375 = 1852.5, but one row length, 9 * 375 = 3375, is taken off, which gives
    // -1522.5. Slot 5 goes on from there at -1147.5.
    const float expected[] = {352.5f, 727.5f, 1102.5f, 1477.5f, -1522.5f, -1147.5f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(X(view.Slots()[i]), expected[i]) << i;
}

// Paying, rolling, the spin on real time while the game stands still, the progress of the won
// entry after the queued points arrived, and the buttons hidden for the whole of it.
TEST_F(Roulette, BuyingSpinsTheRouletteOnRealTimeToTheRollAndShowsItsProgress) {
    for (int i = 0; i < 8; ++i) StateOf("e" + std::to_string(i)).Points = 4;
    UI_LootBoxes* screen = OpenLootBoxes();
    EXPECT_EQ(Box(*screen, 0)._button.Get()->_priceText.Get()->GetText(), "<sprite name=\"Coin\">30");
    // Stopped before the press, so nothing on scaled time can advance: the spin and the progress
    // bar finish below only because they follow real time.
    engine::Time::SetTimeScale(0.0f);
    Box(*screen, 0)._button.Get()->_button.Get()->Press();
    EXPECT_EQ(Count("coin"), 70.0);
    UIMain* ui = UIMain::Instance();
    ASSERT_TRUE(ui->IsOpen<UI_Roulette>());
    UI_Roulette* roulette = ui->Get<UI_Roulette>();
    const OpenLootBoxData roll = roulette->CurrentLootBoxData();
    ASSERT_TRUE(roll.RewardContent);
    EXPECT_EQ(roll.RewardPoints, 2);
    const std::string won = roll.RewardContent.Get()->ContentId();
    EXPECT_FALSE(roulette->_backButton.Get()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(roulette->_buyButton.Get()->GetGameObject()->ActiveSelf());

    const auto& slots = roulette->_rouletteView.Get()->Slots();
    ASSERT_EQ(slots.size(), 9u);
    // With nine slots the won entry shows three times; k is the first of them and the one the
    // roulette has to stop at. The search has no bound of its own and rests on the won entry being
    // in the row.
    int k = 0;
    while (slots[k].Get()->Content() != roll.RewardContent.Get()) ++k;
    Frame();
    EXPECT_EQ(StateOf(won).Points, 6) << "the points arrive on the app-wide world's next update";

    // After 1 + 256 frames, just over four seconds, it still spins. Another 65 frames make 322 /
    // 64, just over five seconds: the row has stopped and the progress has hardly begun, so the
    // bar can still show its starting value.
    Frame(4 * kFramesPerSecond);
    EXPECT_TRUE(roulette->IsSpinning());
    EXPECT_FALSE(roulette->_backButton.Get()->GetGameObject()->ActiveSelf());
    Frame(kFramesPerSecond + 1);
    const float x = X(slots[k]);
    // The stop is 150 to either side of the centred place 352.5, hence 202.5 or 502.5, and both
    // are right.
    EXPECT_TRUE(std::abs(x - 202.5f) < 0.01f || std::abs(x - 502.5f) < 0.01f) << x;
    // However far the row has spun, its slots stay wrapped within one row length of 3375, from
    // -750 up to but not including 2625.
    for (const auto& slot : slots) {
        EXPECT_GE(X(slot), -750.0f);
        EXPECT_LT(X(slot), -750.0f + 9 * 375.0f);
    }

    const AnimateProgressBar& bar = *slots[k].Get()->_animateProgressBar.Get();
    EXPECT_TRUE(bar.IsShow());
    // The saved state already holds 6, but the bar starts from the points before the win, 6 - 2 =
    // 4. The next second covers its half-second animation, after which it reads 6/10.
    EXPECT_EQ(bar._progressText.Get()->GetText(), "4/10");
    EXPECT_EQ(slots[k].Get()->_rewardPointsPanel.Get()->_text.Get()->GetText(), "+2");
    Frame(kFramesPerSecond);
    EXPECT_EQ(bar._progressText.Get()->GetText(), "6/10");
    EXPECT_FALSE(ui->IsOpen<UI_Reward>()) << "the entry is not unlocked yet";
    Frame(2);
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_TRUE(roulette->_backButton.Get()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(roulette->_buyButton.Get()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(slots[k].Get()->_animateProgressBar.Get()->CurrentValue(), 6.0f);
}

// The last points of an entry: capped to what it needs, unlocked after the update, and the win
// ends with the reward popup made and visible.
TEST_F(Roulette, TheRollThatUnlocksAnEntryEndsWithTheRewardPopup) {
    // The entry lacks 10 - 9 = 1 point, so the roll of 2 is cut to 1 and the points end at 10, not
    // 11.
    auto single = WriteOffer("single", {"e5"});
    StateOf("e5").Points = 9;
    InventoryShopItemData data;
    data.Config = engine::AssetRef<BuyByInventoryConfig>(single);
    // TryBuy hands the roll back through the optional. The roulette gets that roll through
    // SetContent before Show() and does not make one of its own, so what it shows is what the next
    // update grants.
    std::optional<OpenLootBoxData> roll;
    ASSERT_EQ(LootBoxPurchase::TryBuy(data, roll), LootBoxPurchase::Result::Bought);
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->RewardPoints, 1);
    UIMain* ui = UIMain::Instance();
    UI_Roulette* roulette = ui->Get<UI_Roulette>();
    roulette->SetContent(std::make_shared<InventoryShopItemData>(data), *roll);
    roulette->Show();
    Frame();
    EXPECT_EQ(StateOf("e5").Points, 10);
    EXPECT_TRUE(StateOf("e5").IsUnlockedByPoints);
    // Six seconds: about five of spinning, then half a second each for the bar and the unlock.
    Frame(5 * kFramesPerSecond + kFramesPerSecond);
    ASSERT_TRUE(ui->IsOpen<UI_Reward>());
    UI_Reward* popup = ui->Get<UI_Reward>();
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    int cells = 0;
    // Cells waiting to be destroyed can still hang under the parent, so only live ones are
    // counted, and one must be left for the single won entry.
    for (engine::Transform* child : popup->_cellParent.Get()->Children())
        if (!child->GetGameObject()->IsDestroyPending()) {
            ++cells;
            EXPECT_EQ(child->GetGameObject()->GetComponent<UI_RewardCell>()->_text.Get()->GetText(),
                      "Title e5");
        }
    EXPECT_EQ(cells, 1);
}

// A box with nothing left still takes the price and queues its rewards, but shows no roulette;
// an offer that cannot be paid asks for the shop hub and changes nothing else.
TEST_F(Roulette, AnOfferWithNothingLeftIsPaidWithoutARouletteAndOneTooDearOnlyAsksForTheHub) {
    for (int i = 0; i < 3; ++i) StateOf("e" + std::to_string(i)).Points = 10;
    UI_LootBoxes* screen = OpenLootBoxes();
    UI_LootBox& three = Box(*screen, 0);
    EXPECT_TRUE(three._data->IsBought());
    EXPECT_FALSE(three.GetGameObject()->ActiveSelf()) << "a bought offer is not offered";
    EXPECT_TRUE(screen->HasAvailableLootBoxes()) << "the other box still has entries";
    // The box is hidden, so the purchase is called directly and not through its button. The queued
    // reward then finds nothing to give, and the points stay at 10.
    screen->OnBuy(*three._data);
    EXPECT_EQ(Count("coin"), 70.0);
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_Roulette>());
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StateOf("e" + std::to_string(i)).Points, 10);

    // One coin short of the price of 30. The state is copied by value and the event count noted
    // first, so a trace left by the refused purchase shows as a difference.
    Facade::State().InventoryState.Items.Set("coin", 29.0);
    const ContentsState before = Facade::State().ContentsState;
    const size_t events = LocalAnalytics::Events().size();
    screen->OnBuy(*Box(*screen, 1)._data);
    Frame();
    EXPECT_EQ(HubRequests, 1);
    EXPECT_EQ(Count("coin"), 29.0);
    EXPECT_EQ(Facade::State().ContentsState, before);
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_Roulette>());
    EXPECT_EQ(LocalAnalytics::Events().size(), events);
}

// Two purchases before the next app-wide update: each box is granted its own roll.
TEST_F(Roulette, TwoPurchasesBeforeTheGrantEachAddTheirOwnRoll) {
    InventoryShopItemData data;
    data.Config =
        engine::AssetRef<BuyByInventoryConfig>(engine::Content::Load<BuyByInventoryConfig>("Offers/eight"));
    // Both rolls are kept, since they may hit the same entry. That entry then ends at 2 + 2 = 4
    // points; otherwise two entries have 2 each. The total is 4 either way, so the check on the
    // first entry has to tell the two cases apart.
    std::optional<OpenLootBoxData> first, second;
    ASSERT_EQ(LootBoxPurchase::TryBuy(data, first), LootBoxPurchase::Result::Bought);
    ASSERT_EQ(LootBoxPurchase::TryBuy(data, second), LootBoxPurchase::Result::Bought);
    ASSERT_TRUE(first && second);
    Frame();
    int total = 0;
    for (int i = 0; i < 8; ++i) total += StateOf("e" + std::to_string(i)).Points;
    EXPECT_EQ(total, first->RewardPoints + second->RewardPoints);
    EXPECT_EQ(
        StateOf(first->RewardContent.Get()->ContentId()).Points,
        first->RewardPoints + (second->RewardContent == first->RewardContent ? second->RewardPoints : 0));
    EXPECT_EQ(Count("coin"), 40.0);
}

// "HardCurrencyPay" only for a price in the hard currency.
TEST_F(Roulette, TheHardCurrencyPaymentIsReportedOnlyForAPriceInGems) {
    Write("Offers/gems.json", R"({"$type": "BuyByInventoryConfig", "Price": [
        {"Config": {"$asset": "Items/Gem"}, "Count": 1}], "Rewards": [{"$type": "OpenLootBox", "Id": "gems",
        "PossibleContents": )" + Refs({"e0"}) +
                                  "}]}");
    ProxyInventory::AddToItem("gem", 5);
    for (const char* name : {"Offers/three", "Offers/gems"}) {
        // Cleared for each offer, so the count covers one purchase. Each comparison adds 0 or 1:
        // the coin offer must give none, the gem offer exactly one.
        LocalAnalytics::Clear();
        InventoryShopItemData data;
        data.Config =
            engine::AssetRef<BuyByInventoryConfig>(engine::Content::Load<BuyByInventoryConfig>(name));
        std::optional<OpenLootBoxData> roll;
        ASSERT_EQ(LootBoxPurchase::TryBuy(data, roll), LootBoxPurchase::Result::Bought);
        int pays = 0;
        for (const auto& event : LocalAnalytics::Events()) pays += event.Id == "HardCurrencyPay";
        EXPECT_EQ(pays, std::string(name) == "Offers/gems" ? 1 : 0) << name;
    }
}

// The loot-box button is shown while the screen's template still has a box to buy, asks again
// whenever the roulette closes, and opens the screen; closing the roulette keeps the loot-box
// screen while it has boxes left and hides it once it has none.
TEST_F(Roulette, TheLootBoxButtonFollowsWhatIsLeftAndClosingTheRouletteRefreshesTheScreen) {
    // Made inactive so that it wakes with its button set, as a content object does.
    engine::GameObject* object = engine::GameObject::Create("OpenLootBoxes");
    object->SetActive(false);
    object->AddComponent<engine::Button>();
    object->AddComponent<OpenLootBoxesButton>()->_button = object->GetComponent<engine::Button>();
    object->SetActive(true);
    EXPECT_TRUE(object->ActiveSelf());
    object->GetComponent<engine::Button>()->Press();
    Frame();
    UIMain* ui = UIMain::Instance();
    ASSERT_TRUE(ui->IsOpen<UI_LootBoxes>());

    // Everything of the three-entry box but e0 is unlocked: one more box of it, and the other box.
    for (int i = 1; i < 8; ++i) StateOf("e" + std::to_string(i)).Points = 10;
    // 8 + 2 = 10 unlocks e0, the last open entry of both boxes, since the box of eight holds it
    // too. This one win therefore leaves nothing to buy in either.
    StateOf("e0").Points = 8;
    UI_LootBoxes* screen = ui->Get<UI_LootBoxes>();
    Box(*screen, 0)._button.Get()->_button.Get()->Press();
    ASSERT_TRUE(ui->IsOpen<UI_Roulette>());
    Frame(8 * kFramesPerSecond);
    EXPECT_TRUE(StateOf("e0").IsUnlockedByPoints);
    UI_Roulette* roulette = ui->Get<UI_Roulette>();
    ASSERT_FALSE(roulette->IsSpinning());
    int closed = 0;
    // Listens only from here, so the count covers the closing below and nothing earlier. The
    // handler refers to a local variable and must not be called once the test body has ended.
    Messenger::AddListener<UIEvent_Close_UI_Roulette>(
        MessageHandler::Keyed(this, 2, [&closed] { ++closed; }));
    // One press sets off the whole chain: the roulette closes and says so once, then the loot-box
    // screen and the button look again at what is left, find nothing and hide.
    roulette->_backButton.Get()->Press();
    Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui->IsOpen<UI_Roulette>());
    EXPECT_FALSE(ui->IsOpen<UI_LootBoxes>()) << "no box is left to buy";
    EXPECT_FALSE(object->ActiveSelf()) << "the button asked again when the roulette closed";
}
