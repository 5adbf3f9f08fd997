// The inventory panel: its icon and short count, shown only above zero when asked to, following
// every change of its own item; panels made or destroyed while the change event runs are safe.
#include "RewardTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "game/meta/inventory/InventoryPanelUI.h"
#include "game/meta/rewards/ProxyReward.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Builds inventory panels from JSON templates that each test writes itself, changes the stock
// through ProxyInventory, then reads back the panel's text and its object's active state.
// MakePanel is the way in for the well-formed panels, while the last test writes a broken template
// by hand. Settings are written before BootEmpty runs, so the boot finds them in place.
class InventoryPanel : public game::test::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        WriteSettings("[]");
        BootEmpty();
    }
    // A copy of a panel template for the item, as the screens hold them.
    InventoryPanelUI* MakePanel(const std::string& item, bool hideIfZero, const std::string& prefix = "") {
        // Each combination of item, flag and prefix gets a template file of its own: "Gem" hidden
        // gives "UI/GemHidden", "Coin" with "x" gives "UI/Coinx". Equal arguments write the same
        // file again.
        const std::string name = "UI/" + item + (hideIfZero ? "Hidden" : "") + prefix;
        Write(name + ".json",
              R"({"name": "Panel", "components": [{"$type": "InventoryPanelUI", "_isShow": true,
            "_config": {"$asset": "Items/)" +
                  item + R"("}, "_hideIfZero": )" + (hideIfZero ? "true" : "false") +
                  R"(, "_textPrefix": ")" + prefix + R"(",
            "_icon": {"$obj": "icon", "$comp": "Image"}, "_text": {"$obj": "count", "$comp": "Text"}}],
            "children": [{"id": "icon", "name": "Icon", "components": [{"$type": "Image"}]},
                         {"id": "count", "name": "Count", "components": [{"$type": "Text"}]}]})");
        // Instantiating the component rather than its object hands back the copy's own panel, so
        // the loaded template is not the one the tests change.
        return engine::Instantiate(engine::Content::LoadTemplate(name)->GetComponent<InventoryPanelUI>());
    }
    static std::string Shown(const InventoryPanelUI* panel) { return panel->_text.Get()->GetText(); }
};

}  // namespace

TEST_F(InventoryPanel, APanelHiddenAtZeroShowsWhileTheCountIsAboveZero) {
    InventoryPanelUI* panel = MakePanel("Gem", true);
    engine::GameObject* object = panel->GetGameObject();
    // No frame has run since the panel was made, so it must have read the count and hidden itself
    // by the time MakePanel returned.
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(Shown(panel), "0");
    // Bringing up Global adds no gems under these settings, or the count after the frame would be
    // above the reward's 3.
    Global::Instance();
    ProxyReward::AddEvent(ItemsReward({Amount("Gem", 3)}));
    EXPECT_FALSE(object->ActiveSelf()) << "the reward is granted on the next update";
    Frame();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(Shown(panel), "3");
    // Unlike the queued reward, a withdrawal reaches the panel inside the call, so no Frame is
    // needed before the checks.
    ProxyInventory::Withdraw({Amount("Gem", 3)});
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(Shown(panel), "0");
    ProxyInventory::AddToItem("gem", 1);
    EXPECT_TRUE(object->ActiveSelf()) << "a hidden panel still listens";
}

TEST_F(InventoryPanel, APanelShowsItsItemsIconAndShortCountAndIgnoresOtherItems) {
    // Stock is added before the panel exists, so the text has to come from a read at creation and
    // not from a change event.
    ProxyInventory::AddToItem("coin", 12345);
    InventoryPanelUI* panel = MakePanel("Coin", false, "x");
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->_icon.Get()->sprite.path, "Images/Coin.png");
    EXPECT_EQ(Shown(panel), "x12.3K");
    // A marker text is needed because a wrong redraw on the gem change would write "x12.3K" again,
    // which looks the same as no redraw.
    panel->_text.Get()->SetText("untouched");
    ProxyInventory::AddToItem("gem", 5);
    EXPECT_EQ(Shown(panel), "untouched");
    ProxyInventory::Withdraw({Amount("Coin", 12345)});
    EXPECT_EQ(Shown(panel), "x0");
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(InventoryPanel, PanelsMadeOrDestroyedWhileTheEventRunsAreSafe) {
    InventoryPanelUI* doomed = nullptr;
    InventoryPanelUI* made = nullptr;
    // Taken before the handler and both panels join, as the baseline for the last check.
    const size_t listeners = ProxyInventory::OnInventoryChanged.Count();
    // Added ahead of the panel, so it runs first: it destroys that panel and makes another.
    auto token = ProxyInventory::OnInventoryChanged.Add([&](const std::string&, double) {
        // The exchange empties doomed before the destruction, so a later change can't destroy the
        // same panel twice. While MakePanel is still building that panel, doomed is null and the
        // handler leaves it alone.
        if (doomed) engine::Object::DestroyImmediate(std::exchange(doomed, nullptr)->GetGameObject());
        if (!made) made = MakePanel("Coin", false);
    });
    doomed = MakePanel("Coin", false);
    ProxyInventory::AddToItem("coin", 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Shown(made), "7") << "a panel made inside the event reads the count already changed";
    // Going from 7 to 8 proves that the new panel is listening, since reading the count once at
    // creation would leave it at 7.
    ProxyInventory::AddToItem("coin", 1);
    EXPECT_EQ(Shown(made), "8");
    EXPECT_EQ(doomed, nullptr);
    // The handler refers to this test's locals, so it must leave before they go out of scope. It
    // would also count as one listener too many below.
    ProxyInventory::OnInventoryChanged.Remove(token);
    // The destroyed panel left, the new one joined.
    EXPECT_EQ(ProxyInventory::OnInventoryChanged.Count(), listeners + 1);
}

TEST_F(InventoryPanel, APanelWithoutAnItemSaysSoOnceAndShowsNothing) {
    // The panel has no "_config", and its text sits on its own object with "-" in it, so anything
    // the panel wrote would show.
    Write("UI/Broken.json",
          R"({"name": "Broken", "components": [{"$type": "InventoryPanelUI", "_isShow": true,
        "_text": {"$obj": "self", "$comp": "Text"}}, {"$type": "Text", "text": "-"}], "id": "self"})");
    // Capturing starts before the panel is made, so creation, the coin change and the explicit
    // Refresh together may log just one error.
    engine::LogCapture capture;
    auto* panel =
        engine::Instantiate(engine::Content::LoadTemplate("UI/Broken")->GetComponent<InventoryPanelUI>());
    ASSERT_NE(panel, nullptr);
    ProxyInventory::AddToItem("coin", 1);
    panel->Refresh();
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(panel->_text.Get()->GetText(), "-");
}
