// The object catalogue screen: its two rows of tabs and the last tabs kept for the process, the
// new-entry counts per tag, choosing objects and weapons, and the ad and price locks.
#include "RewardTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ecs/EcsEventBus.h"
#include "engine/scene/GameObject.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/selectobject/UI_SelectObject.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsComponents.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// Turns a small table of entries into catalogue content, boots a scene with the catalogue screen
// in it, and drives that screen by pressing its tabs and icons. The fixture writes the content,
// then sets up the sandbox data and its event bus, through which the screen hands over a choice.
// The tests prepare use counts or coins before opening the screen and read the outcome from the
// tabs, the icons, the bus and the saved state. Hiding and queued rewards take effect on a later
// frame, so the order of presses and frames matters.
struct EntryText {
    const char* Id;
    const char* Tag1;
    const char* Tag2;
    const char* Lock;  // JSON of the lock, or ""
    bool Weapon;
};

// The order matters: tabs appear in the order their tags are first met, and the first of a row is
// the default choice. "Small" stands under both Props and Nature on purpose, so it counts three
// entries (p1, p2, n2) although Props itself has two of them.
const EntryText kEntries[] = {
    {"p1", "Props", "Small", "", false},
    {"p2", "Props", "Small", R"({"$type": "LockOnAdsData", "MaxFreeUseCount": 2})", false},
    {"p3", "Props", "Big", R"({"$type": "LockOnBuyByInventoryData", "Config": {"$asset": "Offers/p3"}})",
     false},
    {"w1", "Weapons", "Guns", R"({"$type": "LockOnAdsData", "MaxFreeUseCount": 5})", true},
    {"w2", "Weapons", "Guns", "", true},
    {"n1", "Nature", "Trees", "", false},
    {"n2", "Nature", "Small", "", false},
};

class SelectObject : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The last tabs are static and outlive a screen. Left alone, the choice of one test would
        // become the opening tab of the next.
        UI_SelectObject::lastTab1Name.clear();
        UI_SelectObject::lastTab2Name.clear();
        std::string all;
        for (const EntryText& e : kEntries) {
            const std::string id = e.Id;
            // A weapon's content points to a config asset of its own, written just below, while a
            // placeable object carries its id and title inline.
            std::string data =
                e.Weapon ? R"({"$type": "WeaponContentData", "Config": {"$asset": "Weapons/)" + id + R"("}})"
                         : R"({"$type": "ObjectPlaceContentData", "Id": ")" + id + R"(", "Title": "Title )" +
                               id + R"("})";
            if (e.Weapon)
                Write("Weapons/" + id + ".json",
                      R"({"$type": "WeaponConfig", "Id": ")" + id + R"(", "Title": "Title )" + id + R"("})");
            // Weapons get no ObjectPlaceHelper, as they are equipped and not placed. For the other
            // entries it is the component that becomes the selected object, and p3's offer refers
            // to it by this template path.
            Write("Catalogue/" + id + ".json",
                  R"({"name": ")" + id + R"(", "components": [)" +
                      (e.Weapon ? "" : R"({"$type": "ObjectPlaceHelper"}, )") +
                      R"({"$type": "ContentComponent", "_tag1": ")" + e.Tag1 + R"(", "_tag2": ")" + e.Tag2 +
                      R"(", "_contentData": )" + data +
                      (*e.Lock ? std::string(R"(, "_lockData": )") + e.Lock : "") + "}]}");
            all += (all.empty() ? "" : ", ") + std::string(R"({"$template": "Catalogue/)") + id +
                   R"(", "$comp": "ContentComponent"})";
        }
        // The price of 40 against the 100 coins given below leaves 60 after one purchase. The
        // reward names the same template the catalogue lists, so buying it unlocks that very
        // entry.
        Write("Offers/p3.json",
              R"({"$type": "BuyByInventoryConfig", "Price": [{"Config": {"$asset": "Items/Coin"},
            "Count": 40}], "Rewards": [{"$type": "UnlockItem", "Helper": {"$template": "Catalogue/p3",
            "$comp": "ObjectPlaceHelper"}}]})");
        Write("Contents.json", R"({"$type": "ContentsConfig", "AllObjects": [)" + all + "]}");
        WriteSettings(R"([{"Config": {"$asset": "Items/Coin"}, "Count": 100}])",
                      R"(, "ContentsConfig": {"$asset": "Contents"})");
        WriteTemplates();
        // The canvas is switched on last, once the holders and the list of screens are filled in,
        // so UIMain does not become active with empty references.
        Source->Add("Screens", [](engine::Scene& s) {
            engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
            canvas->SetActive(false);
            UIMain* ui = canvas->AddComponent<UIMain>();
            ui->animatePopup = false;
            ui->uiHolder = engine::GameObject::Create("UI", &s)->GetTransform();
            ui->uiHolderPopup = engine::GameObject::Create("Popups", &s)->GetTransform();
            ui->all.emplace_back(
                engine::Content::LoadTemplate("UI/SelectObject")->GetComponent<UIComponent>());
            canvas->SetActive(true);
        });
        Loop->Boot("Screens");
        Global::Instance();
        // The fixture and the Facade are given the same data object, so what a test writes into
        // Sandbox is what the screen reads. Both have to let go before it can be destroyed.
        Sandbox = std::make_shared<SandboxSharedData>();
        Sandbox->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
        Facade::SharedData = Sandbox;
        Frame();
    }
    void TearDown() override {
        // A test that ends the scene itself has already destroyed the bus and emptied this
        // pointer, so there may be nothing left to destroy here.
        if (Sandbox) Sandbox->EventsBus->Destroy();
        RewardTest::TearDown();
    }
    void WriteTemplates() {
        Write(
            "UI/Tab.json",
            R"({"id": "tab", "name": "Tab", "components": [{"$type": "Image"}, {"$type": "UI_SelectObjectTab",
            "title": {"$obj": "title", "$comp": "Text"}, "back": {"$obj": "tab", "$comp": "Image"},
            "_newContentPanel": {"$obj": "badge", "$comp": "UIPanel"}}],
            "children": [{"id": "title", "name": "Title", "components": [{"$type": "Text"}]},
                         {"id": "badge", "name": "Badge", "components": [{"$type": "UIPanel",
                          "_text": {"$obj": "badgeText", "$comp": "Text"}}],
                          "children": [{"id": "badgeText", "name": "Count", "components": [{"$type": "Text"}]}]}]})");
        // The three icon prefabs share one body. The second argument adds references to the
        // component and the third adds the children those references name by id, so the two have
        // to be extended together.
        auto icon = [this](const std::string& name, const std::string& more, const std::string& children) {
            Write("UI/" + name + ".json", R"({"name": ")" + name +
                                              R"(", "components": [{"$type": "UI_SelectObjectIcon",
                "title": {"$obj": "title", "$comp": "Text"}, "selectGO": {"$obj": "select"},
                "newView": {"$obj": "new", "$comp": "NewSelectObjectIconView"},
                "_availableFirstUseRewardView": {"$obj": "firstUse"})" +
                                              more + R"(}],
                "children": [{"id": "title", "name": "Title", "components": [{"$type": "Text"}]},
                  {"id": "select", "name": "Select"}, {"id": "firstUse", "name": "FirstUse"},
                  {"id": "new", "name": "New", "components": [{"$type": "NewSelectObjectIconView"}]})" +
                                              children + "]}");
        };
        icon("Icon", "", "");
        icon("AdsIcon", R"(, "adsView": {"$obj": "ads"})", R"(, {"id": "ads", "name": "Ads"})");
        icon(
            "PriceIcon",
            R"(, "buyByInventoryView": {"$obj": "price"}, "priceText": {"$obj": "priceText", "$comp": "Text"})",
            R"(, {"id": "price", "name": "Price"}, {"id": "priceText", "name": "PriceText", "components": [{"$type": "Text"}]})");
        Write("UI/SelectObject.json", R"({"name": "SelectObject", "components": [{"$type": "UI_SelectObject",
            "tabHolder1": {"$obj": "row1"}, "tabHolder2": {"$obj": "row2"}, "iconHolder": {"$obj": "icons"},
            "tabPrefab": {"$template": "UI/Tab", "$comp": "UI_SelectObjectTab"},
            "iconPrefab": {"$template": "UI/Icon", "$comp": "UI_SelectObjectIcon"},
            "adsIconPrefab": {"$template": "UI/AdsIcon", "$comp": "UI_SelectObjectIcon"},
            "buyByInventoryIconPrefab": {"$template": "UI/PriceIcon", "$comp": "UI_SelectObjectIcon"}}],
            "children": [{"id": "row1", "name": "Row1"}, {"id": "row2", "name": "Row2"}, {"id": "icons", "name": "Icons"}]})");
    }
    // The screen is looked up again on each opening because a hidden one is destroyed; a pointer
    // from an earlier opening must not be reused. The frame lets the new screen settle before it
    // is read.
    UI_SelectObject* Open() {
        UI_SelectObject* screen = UIMain::Instance()->Get<UI_SelectObject>();
        screen->Show();
        Frame();
        return screen;
    }
    void Close(UI_SelectObject* screen) {
        screen->Hide();
        Frame();
    }
    // With activeOnly, tabs whose object is switched off are left out, which gives the row as a
    // player sees it and not as the list holds it.
    static std::vector<std::string> Titles(const std::vector<engine::ObjRef<UI_SelectObjectTab>>& tabs,
                                           bool activeOnly = false) {
        std::vector<std::string> out;
        for (const auto& tab : tabs)
            if (!activeOnly || tab.Get()->GetGameObject()->ActiveSelf()) out.push_back(tab.Get()->Title());
        return out;
    }
    // Joins the titles with commas, so two tabs selected at once would read "Props,Weapons" and
    // fail a comparison with a single name.
    static std::string Selected(const std::vector<engine::ObjRef<UI_SelectObjectTab>>& tabs) {
        std::string out;
        for (const auto& tab : tabs)
            if (tab.Get()->IsSelect()) out += (out.empty() ? "" : ",") + tab.Get()->Title();
        return out;
    }
    // The list of icons also holds those of the tabs not chosen, switched off, so the active flag
    // decides what counts as shown. Ids come out in list order.
    static std::vector<std::string> ActiveIcons(const UI_SelectObject& screen) {
        std::vector<std::string> out;
        for (const auto& icon : screen.Icons())
            if (icon.Get()->GetGameObject()->ActiveSelf())
                out.push_back(icon.Get()->Content.Get()->ContentId());
        return out;
    }
    // Finds an icon whether or not its tab is chosen: p3 can be read while "Small" is open. An
    // unknown id throws, which fails the test at once where a null would have crashed it later.
    static UI_SelectObjectIcon& IconOf(const UI_SelectObject& screen, const std::string& id) {
        for (const auto& icon : screen.Icons())
            if (icon.Get()->Content.Get()->ContentId() == id) return *icon.Get();
        throw std::logic_error("no icon " + id);
    }
    static UI_SelectObjectTab& TabOf(const std::vector<engine::ObjRef<UI_SelectObjectTab>>& tabs,
                                     const std::string& t) {
        for (const auto& tab : tabs)
            if (tab.Get()->Title() == t) return *tab.Get();
        throw std::logic_error("no tab " + t);
    }
    // The count a tab's badge shows; 0 when hidden.
    static int Badge(const UI_SelectObjectTab& tab) {
        // The number is parsed back from the text on display, so a visible badge with anything but
        // a number in it throws.
        const UIPanel* panel = tab._newContentPanel.Get();
        return panel->IsShow() ? std::stoi(panel->_text.Get()->GetText()) : 0;
    }
    // The pointers lead into the pool of the ads world and are good only while the requests stay
    // there. A test that needs a request for longer copies what it wants from it.
    std::vector<Ads::TryShowAdsRewardEvent*> AdRequests() {
        std::vector<Ads::TryShowAdsRewardEvent*> out;
        engine::EcsWorld& world = Ads::Ads::Instance()->World();
        auto& pool = world.GetPool<Ads::TryShowAdsRewardEvent>();
        for (int entity : world.Filter<Ads::TryShowAdsRewardEvent>().End()) out.push_back(&pool.Get(entity));
        return out;
    }
    std::shared_ptr<SandboxSharedData> Sandbox;
};

}  // namespace

TEST_F(SelectObject, TheFirstOpeningSelectsTheFirstTabOfEachRowAndShowsOnlyTheirEntries) {
    UI_SelectObject* screen = Open();
    // Both rows follow the order of the table. The second row lists the tags found under Props
    // alone, so "Trees" and "Guns" are absent, and p2 is shown despite its ad lock.
    EXPECT_EQ(Titles(screen->Tabs1()), (std::vector<std::string>{"Props", "Weapons", "Nature"}));
    EXPECT_EQ(Selected(screen->Tabs1()), "Props");
    EXPECT_EQ(Titles(screen->Tabs2()), (std::vector<std::string>{"Small", "Big"}));
    EXPECT_EQ(Selected(screen->Tabs2()), "Small");
    EXPECT_EQ(ActiveIcons(*screen), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(UI_SelectObject::lastTab1Name, "Props");
    EXPECT_EQ(UI_SelectObject::lastTab2Name, "Small");
}

TEST_F(SelectObject, TheFirstRowRebuildsTheSecondOnlyWhenItsChoiceChangesAndTheLastTabsSurviveReopening) {
    UI_SelectObject* screen = Open();
    TabOf(screen->Tabs2(), "Big").Button_OnPress();
    EXPECT_EQ(ActiveIcons(*screen), (std::vector<std::string>{"p3"}));
    // Copied by value, so that the comparison below sets the row as it was against the row as it
    // is; newly made tabs would be different references.
    const std::vector<engine::ObjRef<UI_SelectObjectTab>> row2 = screen->Tabs2();

    // The selected first-row tab again: the same second row, its choice kept.
    TabOf(screen->Tabs1(), "Props").Button_OnPress();
    EXPECT_EQ(screen->Tabs2(), row2);
    EXPECT_EQ(Selected(screen->Tabs2()), "Big");

    struct Step {
        const char* Tab1;
        const char* Row2;
        const char* Tab2;
        std::vector<std::string> Icons;
    };
    // "Big" is not in Nature: its first tag; "Small" is in both and stays.
    const Step steps[] = {
        {"Nature", "Trees,Small", "Trees", {"n1"}},
        {"Props", "Small,Big", "Small", {"p1", "p2"}},
        {"Nature", "Trees,Small", "Small", {"n2"}},
        {"Weapons", "Guns", "Guns", {"w1", "w2"}},
    };
    // The steps build on each other, as each starts from the tabs the one before left chosen.
    // Nature drops "Big" for its first tag "Trees", Props then drops "Trees" for "Small", and the
    // second visit to Nature keeps "Small" because that tag exists there too.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Tab1);
        TabOf(screen->Tabs1(), step.Tab1).Button_OnPress();
        EXPECT_EQ(Selected(screen->Tabs1()), step.Tab1);
        std::string row;
        for (const std::string& t : Titles(screen->Tabs2(), true)) row += (row.empty() ? "" : ",") + t;
        EXPECT_EQ(row, step.Row2);
        EXPECT_EQ(Selected(screen->Tabs2()), step.Tab2);
        EXPECT_EQ(ActiveIcons(*screen), step.Icons);
    }
    // "Small" is not Nature's first tag, so finding it chosen after reopening shows that it was
    // remembered; a fresh default would give "Trees".
    TabOf(screen->Tabs1(), "Nature").Button_OnPress();
    TabOf(screen->Tabs2(), "Small").Button_OnPress();
    // The reference reads as empty once its object is destroyed, which can be checked safely where
    // the raw pointer would dangle.
    const engine::ObjRef<UI_SelectObject> first(screen);
    Close(screen);
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_SelectObject>());
    EXPECT_FALSE(first.Get()) << "a hidden screen is destroyed";
    UI_SelectObject* again = Open();
    EXPECT_EQ(Selected(again->Tabs1()), "Nature");
    EXPECT_EQ(Selected(again->Tabs2()), "Small");
    EXPECT_EQ(ActiveIcons(*again), (std::vector<std::string>{"n2"}));
}

// Counts per tag text (Props' "Small" and Nature's "Small" share one), lowered by the first press
// on an entry even when it is locked and cannot be paid.
TEST_F(SelectObject, NewCountsAreSharedPerTagTextAndDropAtTheFirstPressEvenOnALockedEntry) {
    UI_SelectObject* screen = Open();
    EXPECT_EQ(Badge(TabOf(screen->Tabs1(), "Props")), 3);
    EXPECT_EQ(Badge(TabOf(screen->Tabs1(), "Weapons")), 2);
    EXPECT_EQ(Badge(TabOf(screen->Tabs1(), "Nature")), 2);
    // Props has two entries tagged "Small", yet the badge reads 3 because n2 under Nature is
    // counted in.
    EXPECT_EQ(Badge(TabOf(screen->Tabs2(), "Small")), 3);
    EXPECT_EQ(Badge(TabOf(screen->Tabs2(), "Big")), 1);
    EXPECT_TRUE(IconOf(*screen, "p3").IsNew());

    Facade::State().InventoryState.Items.Set("coin", 10.0);  // the price is 40
    TabOf(screen->Tabs2(), "Big").Button_OnPress();
    IconOf(*screen, "p3").Button_OnPress();
    EXPECT_FALSE(IconOf(*screen, "p3").IsNew());
    EXPECT_FALSE(IconOf(*screen, "p3").newView.Get()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Badge(TabOf(screen->Tabs1(), "Props")), 2);
    EXPECT_EQ(Badge(TabOf(screen->Tabs2(), "Big")), 0);
    EXPECT_FALSE(Facade::State().ContentsState.IsNewNotification("p3"));
    EXPECT_TRUE(IconOf(*screen, "p3").LockOnBuyByInventory()) << "not paid: the price badge stays";
    EXPECT_EQ(Count("coin"), 10.0);
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_SelectObject>());

    TabOf(screen->Tabs2(), "Small").Button_OnPress();
    IconOf(*screen, "p1").Button_OnPress();
    Frame();
    // Choosing p1 hid the catalogue, so the badge is read on a new screen. That the count is still
    // lower there, 3 less p1, shows it comes from the saved state and not from the old tabs.
    UI_SelectObject* again = Open();
    EXPECT_EQ(Badge(TabOf(again->Tabs2(), "Small")), 2) << "the shared count lost p1";
}

TEST_F(SelectObject, AWeaponIsEquippedWithWhatIsLeftOfItsFreeUses) {
    struct Case {
        const char* Id;
        int Used;
        int Ammo;
    };
    // Ammo is the free-use limit less the uses so far, never below zero: w1 allows 5, so 2 used
    // leave 3, and 7 used give 0 and not -2. A weapon without an ad lock has no limit to count
    // from and gets 0.
    const Case cases[] = {{"w1", 2, 3}, {"w1", 7, 0}, {"w2", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id + std::string(" used ") + std::to_string(c.Used));
        Sandbox->PlaceItemUseCountDictionary.Set(c.Id, c.Used);
        Sandbox->UnlockAdsItems.insert("w1");  // an ad-locked weapon used up is free once an ad played
        UI_SelectObject* screen = Open();
        TabOf(screen->Tabs1(), "Weapons").Button_OnPress();
        IconOf(*screen, c.Id).Button_OnPress();
        EquipWeaponEvent* equip = Sandbox->EventsBus->TryGetEventBodySingleton<EquipWeaponEvent>();
        ASSERT_TRUE(equip);
        ASSERT_TRUE(equip->WeaponConfig);
        EXPECT_EQ(equip->WeaponConfig->Id, c.Id);
        EXPECT_EQ(equip->AmmoCount, c.Ammo);
        EXPECT_TRUE(equip->IsForceSetAmmo);
        EXPECT_EQ(LocalAnalytics::Events().back().Id, "Item picked");
        // The event is a singleton on the bus. Were it left there, the next round could read the
        // weapon of this one and pass or fail for the wrong reason.
        Sandbox->EventsBus->DestroyEventSingleton<EquipWeaponEvent>();
        Frame();
        EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_SelectObject>()) << "choosing hides the catalogue";
    }
}

// After its free placings an ad-locked object shows the ad badge; a press asks for one rewarded
// ad, and its reward unlocks the object for the scene, selects it and hides the catalogue.
TEST_F(SelectObject, AnAdLockedObjectIsUnlockedSelectedAndTheCatalogueHiddenByTheAdsReward) {
    // The limit for p2 is 2, so the two openings stand on either side of it: one use leaves a free
    // placing, two uses leave none. The screen is reopened after the count changes so that its
    // icons are built against the new value.
    Sandbox->PlaceItemUseCountDictionary.Set("p2", 1);
    UI_SelectObject* screen = Open();
    EXPECT_FALSE(IconOf(*screen, "p2").adsView.Get()->ActiveSelf()) << "one free placing is left";
    Close(screen);
    Sandbox->PlaceItemUseCountDictionary.Set("p2", 2);
    screen = Open();
    UI_SelectObjectIcon& icon = IconOf(*screen, "p2");
    EXPECT_TRUE(icon.adsView.Get()->ActiveSelf());
    icon.Button_OnPress();
    const auto requests = AdRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The request names the object by its title, not by the content id that the unlock below goes
    // by.
    EXPECT_EQ(requests[0]->ItemId, "Title p2");
    EXPECT_EQ(requests[0]->Tag1, "Props");
    EXPECT_EQ(requests[0]->Tag2, "Small");
    EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_SelectObject>()) << "nothing happens before the reward";

    // Calling the continuation by hand plays the part of a finished ad. The icon is read straight
    // afterwards, before the next frame hides the catalogue and destroys it.
    requests[0]->OnSuccessfully();
    EXPECT_TRUE(Sandbox->UnlockAdsItems.contains("p2"));
    EXPECT_FALSE(icon.LockOnAds());
    const ObjectPlaceHelper* selected = Sandbox->SelectedObject();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->GetGameObject()->GetComponent<ContentComponent>()->ContentId(), "p2");
    Frame();
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_SelectObject>());
}

// The reward may arrive after the catalogue and the scene's shared data are gone.
TEST_F(SelectObject, AnAdsRewardAfterTheCatalogueAndTheSceneAreGoneDoesNothing) {
    Sandbox->PlaceItemUseCountDictionary.Set("p2", 2);
    UI_SelectObject* screen = Open();
    IconOf(*screen, "p2").Button_OnPress();
    const auto requests = AdRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The ads world lets go of its requests on its own updates: the continuation is kept here.
    const std::function<void()> reward = requests[0]->OnSuccessfully;
    Close(screen);
    std::weak_ptr<SandboxSharedData> gone = Sandbox;
    Sandbox->EventsBus->Destroy();
    Sandbox.reset();
    Facade::SharedData.reset();
    // The copied continuation is still alive at this point, so an expired pointer proves that it
    // does not own the scene's data. If it did, the call below would run against a live object and
    // the test would show nothing.
    ASSERT_TRUE(gone.expired());
    reward();
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_SelectObject>());
    EXPECT_FALSE(Facade::State().ContentsState.GetOrCreate("p2").IsUnlockedByPoints);
}

TEST_F(SelectObject, APriceLockedEntryThatCanBePaidIsPaidItsRewardsQueuedAndItIsChosen) {
    UI_SelectObject* screen = Open();
    TabOf(screen->Tabs2(), "Big").Button_OnPress();
    UI_SelectObjectIcon& icon = IconOf(*screen, "p3");
    EXPECT_TRUE(icon.buyByInventoryView.Get()->ActiveSelf());
    EXPECT_EQ(icon.priceText.Get()->GetText(), "<sprite name=\"Coin\">40");
    icon.Button_OnPress();
    // The price is taken during the press, 100 - 40 = 60, while the reward waits for the next
    // update.
    EXPECT_EQ(Count("coin"), 60.0);
    // Held by reference, so the same list is looked at before and after the frame that hands out
    // the rewards.
    const auto& unlocked = Facade::State().OwnershipState.UnlockedItems;
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "p3"), 0) << "queued until the next update";
    for (const auto& event : LocalAnalytics::Events())
        EXPECT_NE(event.Id, "HardCurrencyPay") << "paid in coins";
    Frame();
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "p3"), 1);
    EXPECT_EQ(Sandbox->SelectedObject()->GetGameObject()->GetComponent<ContentComponent>()->ContentId(),
              "p3");
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_SelectObject>());

    // Bought: the badge is gone and the entry is chosen for free.
    UI_SelectObject* again = Open();
    EXPECT_FALSE(IconOf(*again, "p3").LockOnBuyByInventory());
    IconOf(*again, "p3").Button_OnPress();
    // A second payment would have left 20.
    EXPECT_EQ(Count("coin"), 60.0);
}

TEST_F(SelectObject, NoAvailableEntryGivesNoTabsNoIconsAndOneLogLine) {
    // Emptied before the screen opens, since the tabs and icons are built from this list at that
    // moment. The log capture likewise has to be in place by then to catch the line.
    Facade::Settings().ContentsConfig.Get()->AllObjects.clear();
    engine::LogCapture capture;
    UI_SelectObject* screen = Open();
    EXPECT_TRUE(screen->Tabs1().empty());
    EXPECT_TRUE(screen->Tabs2().empty());
    EXPECT_TRUE(screen->Icons().empty());
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
              std::vector<std::string>{
                  "UI_SelectObject: the catalogue has no available entry; no tabs and no icons"});
}

// The new-entry badge animates on real time while the catalogue has stopped the game.
TEST_F(SelectObject, TheNewBadgeAnimatesWhileTheGameStandsStill) {
    engine::GameObject* badge = engine::GameObject::Create("Badge");
    auto* animator = badge->AddComponent<engine::Animator>();
    engine::AnimatorState pulse;
    pulse.Name = "Pulse";
    pulse.Length = 1.0f;
    animator->States = {pulse};
    badge->AddComponent<NewSelectObjectIconView>()->_newViewAnimator = animator;
    // One frame at normal speed gets the animator and the badge view going, so the start time is
    // taken from a running animation.
    Frame();
    const float start = animator->NormalizedTime();
    engine::Time::SetTimeScale(0.0f);
    // Sixteen frames are a quarter second of real time, and with a state one second long that
    // moves the normalized time by 0.25. On scaled time it would not move.
    Frame(16);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(animator->NormalizedTime() - start, 0.25f, 1e-4f);
}
