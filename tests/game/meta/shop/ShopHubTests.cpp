// The shop hub over content written per test: two tabs (three offers by arrows with a preview
// rig, two by a list without one), a tab whose rig has no offer, buying an offer that unlocks a
// catalogue entry, the reward popup's cells, and the preview's drag turn in the lobby world.
#include "../RewardTestSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/rewards/ContentRewards.h"
#include "game/meta/rewards/RewardSystem.h"
#include "game/meta/rewards/ScreenRewards.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/meta/shop/ProxyUI.h"
#include "game/meta/shop/RotateShopItemSystem.h"
#include "game/meta/shop/UI_Reward.h"
#include "game/meta/shop/UI_ShopHub.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace game;

namespace {

// Builds the JSON of one offer as text. The rewards argument is a finished JSON array and goes in
// unquoted, while the title goes in unescaped twice, so it must hold no quotes. Offer("Two", 20,
// coins) gives an offer titled "Two", described as "about Two", at 20 of Items/Coin.
std::string Offer(const std::string& title, int coins, const std::string& rewards) {
    return R"({"$type": "InventoryShopItemData", "Title": ")" + title +
           R"(", "ShopItemPrefab": {"$template": "Shop/Model", "$comp": "ShopItem"},
        "Config": {"$type": "BuyByInventoryConfig", "Description": "about )" +
           title + R"(", "Price": [{"Config": {"$asset": "Items/Coin"}, "Count": )" + std::to_string(coins) +
           R"(}], "Rewards": )" + rewards + "}}";
}

class ShopHub : public game::test::RewardTest {
protected:
    // The content files come first, then the scene builder, then the boot: the builder loads the
    // two screen templates, and these refer to the other files by path.
    void SetUp() override {
        RewardTest::SetUp();
        // The axe carries both components that other content points at: the unlock reward refers
        // to its ObjectPlaceHelper and Contents.json to its ContentComponent. Id and Title differ
        // in case, so a test that expects "Axe" proves the title was read and not the id.
        Write("Catalogue/axe.json", R"({"name": "axe", "components": [{"$type": "ObjectPlaceHelper"},
            {"$type": "ContentComponent", "_tag1": "Props", "_tag2": "Small", "_contentData": {
             "$type": "ObjectPlaceContentData", "Id": "axe", "Title": "Axe"}}]})");
        Write("Contents.json", R"({"$type": "ContentsConfig", "AllObjects": [
            {"$template": "Catalogue/axe", "$comp": "ContentComponent"}]})");
        Write("Shop/Model.json", R"({"name": "Model", "components": [{"$type": "ShopItem"}]})");
        // The rig's references name ids inside this same template, so each rig made from it gets
        // its own point and camera.
        Write("Shop/Rig.json", R"({"name": "Rig", "components": [{"$type": "ShopTabObject",
            "_shopItemPoint": {"$obj": "point"}, "_camera": {"$obj": "camera", "$comp": "Camera"}}],
            "children": [{"id": "point", "name": "Point"},
                         {"id": "camera", "name": "Camera", "components": [{"$type": "Camera"}]}]})");
        // Only offer "One" unlocks the axe; the other offers use the gem reward below.
        const std::string unlockAxe = R"([{"$type": "UnlockItem", "Helper": {"$template": "Catalogue/axe",
            "$comp": "ObjectPlaceHelper"}}])";
        const std::string coins = R"([{"$type": "GiveInventoryItems", "Items": [{"Config": {"$asset": "Items/Gem"},
            "Count": 5}]}])";
        // The prices are 10, 20 and 30 against a starting balance of 100, so each offer can be
        // paid for.
        Write("Shop/Arrows.json", R"({"$type": "ShopTabConfig", "IsSwitchByArrows": true, "IsSwitchByScroll": true,
            "ShopTabObjectPrefab": {"$template": "Shop/Rig", "$comp": "ShopTabObject"}, "ShopItemDatas": [)" +
                                      Offer("One", 10, unlockAxe) + ", " + Offer("Two", 20, coins) + ", " +
                                      Offer("Three", 30, coins) + "]}");
        // This tab names no rig prefab and does not turn arrows on, so it is the contrast to
        // Arrows: no arrow buttons and no list entries.
        Write("Shop/List.json", R"({"$type": "ShopTabConfig", "IsSwitchByScroll": false, "ShopItemDatas": [)" +
                                    Offer("Four", 10, coins) + ", " + Offer("Five", 10, coins) + "]}");
        // A rig prefab without any offers, for the case where the rig exists but has nothing to
        // show.
        Write("Shop/Empty.json", R"({"$type": "ShopTabConfig",
            "ShopTabObjectPrefab": {"$template": "Shop/Rig", "$comp": "ShopTabObject"}})");
        // No tab button holds this config, so starting with it must fall back to the first button.
        Write("Shop/Other.json", R"({"$type": "ShopTabConfig"})");
        // The second argument starts with a comma because it is spliced in after other settings.
        // The 100 coins are the balance that the purchase tests count down from, and the hard tab
        // is the list tab, which sits on button 1.
        WriteSettings(R"([{"Config": {"$asset": "Items/Coin"}, "Count": 100}])",
                      R"(, "ContentsConfig": {"$asset": "Contents"}, "HardShopTabConfig": {"$asset": "Shop/List"})");
        // The root has an id of its own so that the view can refer to the Button on the same
        // object.
        Write("UI/Entry.json", R"({"name": "Entry", "id": "root", "components": [{"$type": "Button"},
            {"$type": "UI_SelectShopItemView", "_button": {"$obj": "root", "$comp": "Button"},
             "_selectView": {"$obj": "select"}, "_boughtView": {"$obj": "bought"}}],
            "children": [{"id": "select", "name": "Select"}, {"id": "bought", "name": "Bought"}]})");
        // Makes one tab button whose id also names its object and its mark. tab("tabList", "List")
        // gives the object tabList, a child with id tabListMark and the config Shop/List. Ids must
        // differ between tabs, since the references in the hub are resolved by id.
        auto tab = [](const std::string& id, const std::string& config) {
            return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"$type": "Button"},
                {"$type": "UI_SelectShopTabButton", "_button": {"$obj": ")" +
                   id + R"(", "$comp": "Button"}, "_selectView": {"$obj": ")" + id + R"(Mark"},
                 "_config": {"$asset": "Shop/)" +
                   config + R"("}}], "children": [{"id": ")" + id + R"(Mark", "name": "Mark"}]})";
        };
        // The order of _shopTabButtons fixes the indexes used by the tests: 0 is Arrows, 1 is List
        // and 2 is Empty.
        Write("UI/ShopHub.json", R"({"name": "ShopHub", "components": [{"$type": "UI_ShopHub",
            "_backButton": {"$obj": "back", "$comp": "Button"},
            "_shopTabButtons": [{"$obj": "tabArrows", "$comp": "UI_SelectShopTabButton"},
                                {"$obj": "tabList", "$comp": "UI_SelectShopTabButton"},
                                {"$obj": "tabEmpty", "$comp": "UI_SelectShopTabButton"}],
            "_leftArrowButton": {"$obj": "left", "$comp": "Button"}, "_rightArrowButton": {"$obj": "right", "$comp": "Button"},
            "_inventoryButton": {"$obj": "buy", "$comp": "UI_BuyShopItemButton"},
            "_shopItemScrollViewParent": {"$obj": "list"},
            "_selectShopItemViewPrefab": {"$template": "UI/Entry", "$comp": "UI_SelectShopItemView"},
            "_rawImage": {"$obj": "preview", "$comp": "RawImage"}}],
            "children": [{"id": "back", "name": "BackButton", "components": [{"$type": "Button"}]},
              )" + tab("tabArrows", "Arrows") + ", " + tab("tabList", "List") + ", " + tab("tabEmpty", "Empty") + R"(,
              {"id": "left", "name": "Left", "components": [{"$type": "Button"}]},
              {"id": "right", "name": "Right", "components": [{"$type": "Button"}]},
              {"id": "buy", "name": "Buy", "components": [{"$type": "Button"}, {"$type": "UI_BuyShopItemButton",
                "_button": {"$obj": "buy", "$comp": "Button"}, "_boughtView": {"$obj": "buyBought"},
                "_canBuyView": {"$obj": "canBuy"}}],
               "children": [{"id": "buyBought", "name": "Bought"}, {"id": "canBuy", "name": "CanBuy"}]},
              {"id": "list", "name": "List"},
              {"id": "preview", "name": "Preview", "components": [{"$type": "RawImage"}, {"$type": "UIRotateShopItem"}]}]})");
        // The cell refers to a text only, so the tests tell cells apart by their title.
        Write("UI/RewardCell.json", R"({"name": "Cell", "components": [{"$type": "UI_RewardCell",
            "_text": {"$obj": "text", "$comp": "Text"}}],
            "children": [{"id": "text", "name": "Text", "components": [{"$type": "Text"}]}]})");
        // Cells are placed under "cells", which holds nothing else, so its child count is the
        // number of cells shown.
        Write("UI/Reward.json", R"({"name": "Reward", "components": [{"$type": "UI_Reward",
            "_cellParent": {"$obj": "cells"}, "_cellPrefab": {"$template": "UI/RewardCell", "$comp": "UI_RewardCell"}}],
            "children": [{"id": "cells", "name": "Cells"}]})");
        Source->Add("Shop", [](engine::Scene& s) {
            engine::GameObject::Create("Lobby", &s)->AddComponent<Lobby>();
            engine::GameObject* canvasObject = engine::GameObject::Create("Canvas", &s);
            // The canvas stays inactive while its components and fields are set and is activated
            // last, so that UIMain starts with its holders and screen list already filled.
            canvasObject->SetActive(false);
            // The drag test depends on this factor: 100 pixels become 50 units.
            canvasObject->AddComponent<engine::Canvas>()->scaleFactor = 2.0f;
            UIMain* ui = canvasObject->AddComponent<UIMain>();
            // Without the animation the tests need not run extra frames before a popup is fully
            // open.
            ui->animatePopup = false;
            ui->uiHolder = engine::GameObject::Create("UI", &s)->GetTransform();
            engine::GameObject* popups = engine::GameObject::Create("Popups", &s);
            popups->GetTransform()->SetParent(canvasObject->GetTransform(), false);
            ui->uiHolderPopup = popups->GetTransform();
            for (const char* screen : {"UI/ShopHub", "UI/Reward"})
                ui->all.emplace_back(engine::Content::LoadTemplate(screen)->GetComponent<UIComponent>());
            canvasObject->SetActive(true);
        });
        Loop->Boot("Shop");
        Global::Instance();
        Frame();
    }

    // Returns shared ownership. Tests that write Open(Tab("Arrows").get()) rely on the temporary
    // living to the end of that expression, so the raw pointer is valid throughout Open.
    static std::shared_ptr<ShopTabConfig> Tab(const std::string& name) {
        return engine::Content::Load<ShopTabConfig>("Shop/" + name);
    }
    // The start tab is set before Show, because showing is when a tab gets opened. A null start is
    // allowed and leaves the choice to the hub.
    UI_ShopHub* Open(ShopTabConfig* start) {
        UI_ShopHub* hub = UIMain::Instance()->Get<UI_ShopHub>();
        hub->SetContent(start);
        hub->Show();
        Frame();
        return hub;
    }
    // The result "-" stands both for no rig and for a rig without an offer, so a test that must
    // tell these apart also checks CurrentShopTabObject itself.
    static std::string Current(const UI_ShopHub& hub) {
        const ShopTabObject* rig = hub.CurrentShopTabObject();
        return rig && rig->CurrentData() ? rig->CurrentData()->Title : std::string("-");
    }
    // The marks come in list order. Comparing the whole vector also proves that no other entry
    // stayed marked.
    static std::vector<bool> Marks(const UI_ShopHub& hub) {
        std::vector<bool> marks;
        for (const auto& view : hub.SelectShopItemViews()) marks.push_back(view.Get()->IsSelect());
        return marks;
    }
    // Reads the mark's own active flag, so the answer does not depend on whether its parents are
    // shown.
    static bool TabMarked(const UI_ShopHub& hub, size_t i) {
        return hub._shopTabButtons[i].Get()->_selectView.Get()->ActiveSelf();
    }
};

// List is held by button 1, so mark 1 shows. Other is a real config that no button holds, and the
// last case passes null; both end at button 0. The inner loop checks all three marks, so a second
// marked tab would fail too.
TEST_F(ShopHub, TheStartTabOpensWhenAButtonHoldsItElseTheFirstButtonsTab) {
    struct Case {
        const char* start;  // "" for none
        size_t marked;
    };
    for (const Case c : {Case{"List", 1}, Case{"Other", 0}, Case{"", 0}}) {
        // Held in a variable for the whole pass, so the config stays alive while the hub is open
        // with it.
        const auto start = *c.start ? Tab(c.start) : nullptr;
        UI_ShopHub* hub = Open(start.get());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(TabMarked(*hub, i), i == c.marked) << c.start << " " << i;
        // The hub is closed and a frame run so that the next case goes through opening again.
        hub->Hide();
        Frame();
    }
}

// The opener takes no tab; it comes from HardShopTabConfig in the settings, here the list tab on
// button 1. Button 0 is checked as well because it is the fallback, which would be marked if the
// setting were ignored.
TEST_F(ShopHub, TheHardTabOpenerOpensTheSettingsHardTab) {
    ProxyUI::ShowShopHudOnHardTab();
    Frame();
    ASSERT_TRUE(UIMain::Instance()->IsOpen<UI_ShopHub>());
    UI_ShopHub* hub = UIMain::Instance()->Get<UI_ShopHub>();
    EXPECT_TRUE(TabMarked(*hub, 1));
    EXPECT_FALSE(TabMarked(*hub, 0));
}

// The arrows and the list follow their switches; the arrows wrap round and the list marks follow.
TEST_F(ShopHub, ArrowsWrapRoundAndTheListMarksFollow) {
    UI_ShopHub* hub = Open(Tab("Arrows").get());
    EXPECT_TRUE(hub->_leftArrowButton.Get()->GetGameObject()->ActiveSelf());
    ASSERT_EQ(hub->SelectShopItemViews().size(), 3u);
    EXPECT_EQ(Current(*hub), "One");
    EXPECT_EQ(Marks(*hub), (std::vector<bool>{true, false, false}));
    // Left from the first of three offers goes to the last, index 0 to index 2.
    hub->_leftArrowButton.Get()->Press();
    EXPECT_EQ(Current(*hub), "Three");
    EXPECT_EQ(Marks(*hub), (std::vector<bool>{false, false, true}));
    hub->_rightArrowButton.Get()->Press();
    EXPECT_EQ(Current(*hub), "One");
    // Pressing an entry jumps straight to its offer, and the arrows then go on from there: from
    // "Two", right gives "Three" and right again wraps to "One".
    hub->SelectShopItemViews()[1].Get()->Press();
    EXPECT_EQ(Current(*hub), "Two");
    EXPECT_EQ(Marks(*hub), (std::vector<bool>{false, true, false}));
    hub->_rightArrowButton.Get()->Press();
    hub->_rightArrowButton.Get()->Press();
    EXPECT_EQ(Current(*hub), "One") << "right on the last shows the first";

    hub->_shopTabButtons[1].Get()->Press();
    EXPECT_FALSE(hub->_leftArrowButton.Get()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hub->_rightArrowButton.Get()->GetGameObject()->ActiveSelf());
    // The hub's list of views is empty straight after the press, but the entry objects under the
    // parent are checked only after a frame, which gives their removal time to finish.
    EXPECT_TRUE(hub->SelectShopItemViews().empty());
    Frame();
    EXPECT_TRUE(hub->_shopItemScrollViewParent.Get()->Children().empty());
}

// The rig and its texture go with each tab change and with hiding; a rig without offers only
// leaves the preview empty.
TEST_F(ShopHub, TheRigAndItsTextureGoOnTabChangeAndHide) {
    UI_ShopHub* hub = Open(Tab("Arrows").get());
    // A weak pointer does not keep the texture alive, so expired() later proves that no other
    // owner still holds it.
    std::weak_ptr<engine::RenderTexture> texture = hub->CurrentShopTabObject()->Texture();
    ASSERT_FALSE(texture.expired());
    EXPECT_EQ(hub->_rawImage.Get()->renderTexture, texture.lock());
    EXPECT_EQ(texture.lock()->DepthBits(), 24);
    // The reference reads as null once the rig is destroyed, so it can be tested after the rig is
    // gone. It is needed because the next tab builds a new rig from the same prefab.
    engine::ObjRef<ShopTabObject> rig(hub->CurrentShopTabObject());

    hub->_shopTabButtons[2].Get()->Press();
    Frame();
    EXPECT_FALSE(rig.Get());
    EXPECT_TRUE(texture.expired());
    ASSERT_TRUE(hub->CurrentShopTabObject()) << "the empty tab still has its rig";
    EXPECT_EQ(Current(*hub), "-");
    EXPECT_EQ(hub->CurrentShopTabObject()->CurrentShopItem(), nullptr);

    // Both handles are taken again here, since the earlier ones belong to the first rig and would
    // pass the checks below without testing Hide.
    hub->_shopTabButtons[0].Get()->Press();
    texture = hub->CurrentShopTabObject()->Texture();
    rig = engine::ObjRef<ShopTabObject>(hub->CurrentShopTabObject());
    hub->Hide();
    Frame();
    EXPECT_FALSE(rig.Get());
    EXPECT_TRUE(texture.expired());
}

// Bought shows once the queued reward is granted on the app-wide world's next update.
TEST_F(ShopHub, ABoughtOfferShowsBoughtOnlyAfterTheGrant) {
    UI_ShopHub* hub = Open(Tab("Arrows").get());
    UI_BuyShopItemButton* buy = hub->_inventoryButton.Get();
    EXPECT_TRUE(buy->_canBuyView.Get()->ActiveSelf());
    EXPECT_FALSE(buy->_boughtView.Get()->ActiveSelf());
    buy->_button.Get()->Press();
    // The price is taken at the press, 100 - 10 = 90, while the reward waits for the next frame.
    // The views must follow the grant and not the payment.
    EXPECT_EQ(Count("coin"), 90);
    EXPECT_FALSE(buy->_boughtView.Get()->ActiveSelf()) << "not at the press";
    EXPECT_FALSE(hub->SelectShopItemViews()[0].Get()->_boughtView.Get()->ActiveSelf());
    Frame();
    EXPECT_TRUE(buy->_boughtView.Get()->ActiveSelf());
    EXPECT_TRUE(hub->SelectShopItemViews()[0].Get()->_boughtView.Get()->ActiveSelf());
    ASSERT_TRUE(UIMain::Instance()->IsOpen<UI_Reward>());
    UI_Reward* popup = UIMain::Instance()->Get<UI_Reward>();
    // Offer "One" has a single reward with a single title, hence one cell.
    ASSERT_EQ(popup->_cellParent.Get()->Children().size(), 1u);
}

// Titles within one reward are joined without a separator and rewards are joined by ";". The last
// reward has the titles "1" and "2", which give "12", so the full list reads "Axe;100;12". An
// empty list gives an empty string.
TEST_F(ShopHub, ThePaymentTitleRunsEachRewardsTitlesTogether) {
    auto unlock = std::make_shared<UnlockItem>();
    unlock->Helper = engine::ObjRef<ObjectPlaceHelper>(
        engine::Content::LoadTemplate("Catalogue/axe")->GetComponent<ObjectPlaceHelper>());
    const RewardList rewards = {unlock, ItemsReward({Amount("Gem", 100)}), ItemsReward({Amount("Coin", 1), Amount("Gem", 2)})};
    EXPECT_EQ(UI_ShopHub::TitlesText({rewards[0], rewards[1]}), "Axe;100");
    EXPECT_EQ(UI_ShopHub::TitlesText(rewards), "Axe;100;12");
    EXPECT_EQ(UI_ShopHub::TitlesText({}), "");
}

// 100 pixels at scale factor 2 and speed 1 turn the model by 50 degrees about its vertical axis.
TEST_F(ShopHub, ADragTurnsTheModelBySpeedTimesPixelsOverTheScaleFactor) {
    UI_ShopHub* hub = Open(Tab("Arrows").get());
    ShopItem* model = hub->CurrentShopTabObject()->CurrentShopItem();
    ASSERT_TRUE(model);
    UIRotateShopItem* drag = hub->_rawImage.Get()->GetGameObject()->GetComponent<UIRotateShopItem>();
    engine::PointerEventData e;
    // The vertical part, 30, must have no effect: the expected rotation is about the vertical axis
    // alone.
    e.delta = {100.0f, 30.0f};
    drag->OnDrag(e);
    Frame();
    const glm::quat expected = glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 1, 0));
    // The dot product of two unit quaternions is 1 or -1 when they are the same rotation, because
    // q and -q turn alike; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(model->GetTransform()->LocalRotation(), expected)), 1.0f, 1e-5f);
    // A second frame without a new drag must leave the rotation at 50 degrees and not bring it to
    // 100.
    Frame();
    EXPECT_NEAR(std::abs(glm::dot(model->GetTransform()->LocalRotation(), expected)), 1.0f, 1e-5f)
        << "each request turns once";
}

}  // namespace

namespace {

// Content the hub cannot work with: no tab buttons at all. One line, no tab, no preview.
TEST_F(ShopHub, AHubWithoutTabButtonsLogsOnceAndShowsNoTab) {
    UI_ShopHub* hub = UIMain::Instance()->Get<UI_ShopHub>();
    // The buttons are removed before Show, so the hub meets the empty list when it looks for a tab
    // to open.
    hub->_shopTabButtons.clear();
    engine::LogCapture capture;
    hub->Show();
    Frame();
    // Comparing the full list of errors proves there was exactly one line, not merely that the
    // line occurred.
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"UI_ShopHub: ShopHub(Clone) has no tab buttons; no tab is shown"});
    EXPECT_EQ(hub->CurrentShopTabObject(), nullptr);
    hub->_rightArrowButton.Get()->Press();  // no rig: nothing to switch
    EXPECT_EQ(hub->CurrentShopTabObject(), nullptr);
}

}  // namespace

namespace {

// A rate-us reward (one title, no icon) in a bought offer: one count error, no cell of its own,
// the other reward's cell still shown; the price is paid all the same.
TEST_F(ShopHub, ARateUsRewardInABoughtOfferGetsNoCellWhileTheOthersDo) {
    UI_ShopHub* hub = Open(Tab("Arrows").get());
    // The offer is built in code and passed straight to TryBuyInventory, so no tab or button has
    // to hold it.
    auto config = std::make_shared<BuyByInventoryConfig>();
    config->Price = {Amount("Coin", 1)};
    config->Rewards = {std::make_shared<ShowRateUs>(), ItemsReward({Amount("Gem", 2)})};
    InventoryShopItemData offer;
    offer.Config = engine::AssetRef<BuyByInventoryConfig>(config);
    engine::LogCapture capture;
    hub->TryBuyInventory(offer);
    // The rate-us reward brings 0 icons and 1 title, which gives this one line; the gem reward's
    // counts match and add none.
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Different Counts. Icons Count = 0; Titles Count = 1"});
    EXPECT_EQ(Count("coin"), 99);
    // No frame is run after the purchase, so the popup must already be open when TryBuyInventory
    // returns.
    ASSERT_TRUE(UIMain::Instance()->IsOpen<UI_Reward>());
    std::vector<std::string> titles;
    for (engine::Transform* cell : UIMain::Instance()->Get<UI_Reward>()->_cellParent.Get()->Children())
        titles.push_back(cell->GetGameObject()->GetComponent<UI_RewardCell>()->_text.Get()->GetText());
    EXPECT_EQ(titles, std::vector<std::string>{"2"});
}

}  // namespace
