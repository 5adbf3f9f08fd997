// An offer paid with inventory items: its price text, whether it can be paid and whether it counts
// as bought, its content checks; and the reward popup that lists what was given.
#include "RewardTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/rewards/AdsRewards.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/meta/rewards/ScreenRewards.h"
#include "game/meta/shop/BuyByInventoryConfig.h"
#include "game/meta/shop/UI_Reward.h"

#include <gtest/gtest.h>

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Offers are built from JSON fragments over two placeable items and one weapon. The tests then ask
// the loaded offer for its price text, its state and its content checks without making a purchase.
class Offer : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        for (const char* name : {"Chair", "Table"})
            Write(std::string("Catalogue/") + name + ".json",
                  std::string(R"({"name": ")") + name + R"(", "components": [{"$type": "ObjectPlaceHelper"},
                {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": ")" +
                      name + R"(", "Title": ")" + name + R"("}}]})");
        Write("Weapons/Pistol.json", R"({"$type": "WeaponConfig", "Id": "pistol"})");
        BootEmpty();
    }
    // Price and rewards are pasted in as they are, so each must be a complete JSON array; "[]"
    // stands for none.
    std::shared_ptr<BuyByInventoryConfig> Load(const std::string& price, const std::string& rewards) {
        // The counter is static and outlives a single test, so no offer reuses the path of an
        // earlier one and a load cannot meet content already loaded under that name.
        static int counter = 0;
        const std::string name = "Offers/Offer" + std::to_string(++counter);
        Write(name + ".json",
              R"({"$type": "BuyByInventoryConfig", "Price": )" + price + R"(, "Rewards": )" + rewards + "}");
        return engine::Content::Load<BuyByInventoryConfig>(name);
    }
    // The name must be one of the catalogue entries written in SetUp. The reference goes to the
    // entry's ObjectPlaceHelper, not to its ContentComponent.
    static std::string Unlock(const char* name) {
        return std::string(R"({"$type": "UnlockItem", "Helper": {"$template": "Catalogue/)") + name +
               R"(", "$comp": "ObjectPlaceHelper"}})";
    }
};

}  // namespace

// The parts follow the order of the price with no separator. 12345 is shortened to 12.3K, while 3
// stays as it is. An empty price gives an empty text, not a word for "free".
TEST_F(Offer, ThePriceTextRunsEachItemsIconAndShortCountTogether) {
    EXPECT_EQ(Load(R"([{"Config": {"$asset": "Items/Coin"}, "Count": 12345},
                       {"Config": {"$asset": "Items/Gem"}, "Count": 3}])",
                   "[]")
                  ->GetPriceText(),
              "<sprite name=\"Coin\">12.3K<sprite name=\"Gem\">3");
    EXPECT_EQ(Load("[]", "[]")->GetPriceText(), "");
}

TEST_F(Offer, AnOfferCanBeBoughtWhileTheInventoryCoversEachAmountOfItsPrice) {
    Global::Instance();  // 100 coins and 10 gems to start with
    struct Case {
        const char* Price;
        bool CanBuy;
    };
    // The limit is inclusive: 100 coins cover a price of 100 but not one of 101. One uncovered
    // item is enough to refuse, as with 11 gems against 10. Each line is compared on its own, so
    // two lines of 60 coins pass with 100 in hand, since 60 is covered both times. An empty price
    // can always be paid.
    const Case cases[] = {
        {R"([{"Config": {"$asset": "Items/Coin"}, "Count": 100}])", true},
        {R"([{"Config": {"$asset": "Items/Coin"}, "Count": 101}])", false},
        {R"([{"Config": {"$asset": "Items/Coin"}, "Count": 1}, {"Config": {"$asset": "Items/Gem"}, "Count": 11}])",
         false},
        {R"([{"Config": {"$asset": "Items/Coin"}, "Count": 60}, {"Config": {"$asset": "Items/Coin"}, "Count": 60}])",
         true},
        {"[]", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.Price, "[]")->CanBuy(), c.CanBuy) << c.Price;
}

// An offer counts as bought when all its rewards are held, so one without rewards is bought from
// the start. A single reward that is never held keeps the offer open.
TEST_F(Offer, AnOfferIsBoughtOnceEveryItemItUnlocksIsUnlocked) {
    EXPECT_TRUE(Load("[]", "[]")->IsBought()) << "an offer that gives nothing";
    auto both = Load("[]", "[" + Unlock("Chair") + ", " + Unlock("Table") + "]");
    auto currency = Load("[]", R"([{"$type": "GiveInventoryItems"}])");
    // A reference into the live state, so each push below changes at once what IsBought sees. The
    // ids are pushed by hand and no reward is granted.
    auto& unlocked = Facade::State().OwnershipState.UnlockedItems;
    EXPECT_FALSE(both->IsBought());
    // The second reward is unlocked first, so a check that looked only at the last reward would
    // already fail here.
    unlocked.push_back("Table");
    EXPECT_FALSE(both->IsBought());
    unlocked.push_back("Chair");
    EXPECT_TRUE(both->IsBought());
    EXPECT_FALSE(currency->IsBought()) << "currency is never held for good";
}

TEST_F(Offer, ContentChecksFindTheSameItemTwiceInAPriceAndAWeaponThatAQueueCannotGive) {
    struct Case {
        const char* Name;
        std::string Price;
        std::string Rewards;
        bool Valid;
        const char* Line;
    };
    // The repeated coin below has the gem between its two lines, so a check of neighbouring lines
    // alone would not find it.
    const std::string coin = R"({"Config": {"$asset": "Items/Coin"}, "Count": 5})";
    const std::string gem = R"({"Config": {"$asset": "Items/Gem"}, "Count": 5})";
    const Case cases[] = {
        {"a sound offer", "[" + coin + ", " + gem + "]", "[" + Unlock("Chair") + "]", true, ""},
        {"the same item twice", "[" + coin + ", " + gem + ", " + coin + "]", "[]", false,
         "offer: the price holds the item \"coin\" twice"},
        {"a weapon reward", "[]",
         R"([{"$type": "GiveWeapon", "WeaponConfig": {"$asset": "Weapons/Pistol"}}])", false,
         "offer: a GiveWeapon reward grants nothing when bought; use GiveOwnedWeapon"},
        {"an owned weapon", "[]",
         R"([{"$type": "GiveOwnedWeapon", "WeaponConfig": {"$asset": "Weapons/Pistol"}}])", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto offer = Load(c.Price, c.Rewards);
        // The capture starts after the load, so only lines logged by Validate are compared. The
        // text passed to Validate opens each line, and a valid offer must log nothing.
        LogCapture capture;
        EXPECT_EQ(offer->Validate("offer:"), c.Valid);
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  c.Valid ? std::vector<std::string>{} : std::vector<std::string>{c.Line});
    }
}

namespace {

// A scene whose screen manager holds the reward popup: a horizontal row of cells and a claim button.
class RewardPopup : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The "$obj" references name children by their id, so the ids "icon" and "text" must match
        // those in the children list.
        Write("UI/Cell.json", R"({"name": "Cell", "components": [{"$type": "UI_RewardCell",
            "_icon": {"$obj": "icon", "$comp": "Image"}, "_text": {"$obj": "text", "$comp": "Text"}}],
            "children": [{"id": "icon", "name": "Icon", "components": [{"$type": "Image"}]},
                         {"id": "text", "name": "Text", "components": [{"$type": "Text"}]}]})");
        Write("UI/Reward.json", R"({"name": "Reward", "components": [{"$type": "UI_Reward",
            "_claimButton": {"$obj": "claim", "$comp": "Button"}, "_cellParent": {"$obj": "cells"},
            "_cellPrefab": {"$template": "UI/Cell", "$comp": "UI_RewardCell"}}],
            "children": [{"id": "cells", "name": "Cells"}, {"id": "claim", "name": "Claim",
                          "components": [{"$type": "Button"}]}]})");
        // The scene is only registered here; the builder runs when the loop boots "Screens" below.
        Source->Add("Screens", [](engine::Scene& s) {
            engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
            // The canvas stays inactive until the holders and the screen list are filled in, so
            // UIMain becomes active with all of them in place.
            canvas->SetActive(false);
            UIMain* ui = canvas->AddComponent<UIMain>();
            ui->animatePopup = false;
            ui->uiHolder = engine::GameObject::Create("UI", &s)->GetTransform();
            ui->uiHolderPopup = engine::GameObject::Create("Popups", &s)->GetTransform();
            // What is listed is the component on the template, from which the screen is made when
            // a reward asks for it. No popup exists before that.
            ui->all.emplace_back(engine::Content::LoadTemplate("UI/Reward")->GetComponent<UI_Reward>());
            canvas->SetActive(true);
        });
        Loop->Boot("Screens");
        Frame();
    }
    // What the popup's cells show, in order.
    static std::vector<RewardViewData> Cells(const UI_Reward& popup) {
        std::vector<RewardViewData> cells;
        for (engine::Transform* child : popup._cellParent.Get()->Children()) {
            const auto* cell = child->GetGameObject()->GetComponent<UI_RewardCell>();
            // Cells that are being replaced can still hang under the parent while they wait to be
            // destroyed. They are left out, and so are children that are no cells.
            if (!cell || child->GetGameObject()->IsDestroyPending()) continue;
            cells.push_back({cell->_icon.Get()->sprite, cell->_text.Get()->GetText()});
        }
        return cells;
    }
};

}  // namespace

TEST_F(RewardPopup, TheRewardPopupShowsOneCellPerIconAndTitleAndSkipsARewardWhoseCountsDiffer) {
    // Five rewards give three cells. The items reward gives two, one per amount.
    // DisableRewardedAds has a title but no icon, so it is left out with a log line. The null is
    // passed over silently. OpenLootBoxesUI has neither icons nor titles, so its counts agree and
    // it adds no cell and no line. The last gem gives the third.
    const RewardList rewards = {ItemsReward({Amount("Coin", 5), Amount("Gem", 2)}),
                                std::make_shared<DisableRewardedAds>(), nullptr,
                                std::make_shared<OpenLootBoxesUI>(), ItemsReward({Amount("Gem", 1)})};
    LogCapture capture;
    ProxyReward::ShowRewardUI(rewards);
    UIMain* ui = UIMain::Instance();
    ASSERT_TRUE(ui->IsOpen<UI_Reward>());
    UI_Reward* popup = ui->Get<UI_Reward>();
    const std::vector<RewardViewData> expected = {
        {engine::Sprite{"Images/Coin.png", {}}, "5"},
        {engine::Sprite{"Images/Gem.png", {}}, "2"},
        {engine::Sprite{"Images/Gem.png", {}}, "1"},
    };
    EXPECT_EQ(Cells(*popup), expected);
    // The whole list is compared, so neither the null nor the loot-box reward may add a line of
    // its own.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Different Counts. Icons Count = 0; Titles Count = 1"});

    // New content replaces the cells.
    popup->SetContent(std::vector<RewardViewData>{{engine::Sprite{"Images/Box.png", {}}, "Box"}});
    // After this frame only the new cell may remain; cells added to the earlier three would show
    // up as four.
    Frame();
    EXPECT_EQ(Cells(*popup), (std::vector<RewardViewData>{{engine::Sprite{"Images/Box.png", {}}, "Box"}}));

    // The button is pressed as a player would, and the popup has to be gone from the open screens
    // one frame later.
    popup->_claimButton.Get()->Press();
    Frame();
    EXPECT_FALSE(ui->IsOpen<UI_Reward>()) << "the claim button closes the popup";
}
