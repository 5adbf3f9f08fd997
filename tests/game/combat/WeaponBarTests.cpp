// The weapon bar in the sandbox pipeline, on an in-game screen written for the test (a bar with a
// cell template and a switch cell): the cells follow the player's weapons shown in the HUD with
// their uses and the held one's highlight, the switch cell offers the held weapon's switch
// weapon, pressing a cell equips its weapon keeping its uses, and the bar stands still while the
// screen is closed. Also the weapon object's own ammunition label.
#include "WeaponTestSupport.h"
#include "engine/content/Instantiate.h"
#include "game/combat/weaponbar/WeaponCell.h"
#include "game/combat/weaponbar/WeaponViewInfoPanelSystem.h"
#include "game/combat/weaponbar/WeaponsHud.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class WeaponBar : public WeaponModeTest {
protected:
    void SetUp() override {
        WeaponModeTest::SetUp();
        Write("UI/Cell.json", R"({"id": "self", "name": "Cell", "components": [
            {"$type": "RectTransform", "sizeDelta": [100, 100]}, {"$type": "Image"}, {"$type": "Button"},
            {"$type": "WeaponCell", "_button": {"$obj": "self", "$comp": "Button"},
             "_icon": {"$obj": "icon", "$comp": "Image"}, "_ammoText": {"$obj": "ammo", "$comp": "Text"},
             "_selectView": {"$obj": "select"}}],
          "children": [{"id": "icon", "name": "Icon", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
                       {"id": "ammo", "name": "Ammo", "components": [{"$type": "RectTransform"}, {"$type": "Text"}]},
                       {"id": "select", "name": "Select", "active": false}]})");
        Write("UI/Ingame.json", R"({"name": "Ingame", "components": [
            {"$type": "RectTransform"}, {"$type": "UI_Ingame", "_weaponsHud": {"$obj": "bar", "$comp": "WeaponsHud"}}],
          "children": [{"id": "bar", "name": "Bar", "components": [{"$type": "RectTransform"},
              {"$type": "WeaponsHud", "_cellPrefab": {"$template": "UI/Cell", "$comp": "WeaponCell"},
               "_cellsHolder": {"$obj": "cells"}, "_switchWeaponCell": {"$obj": "switch", "$comp": "SwitchWeaponCell"}}],
            "children": [{"id": "cells", "name": "Cells", "components": [{"$type": "RectTransform"}]},
                         {"id": "switch", "name": "Switch", "components": [{"$type": "RectTransform"},
                           {"$type": "Image"}, {"$type": "Button"},
                           {"$type": "SwitchWeaponCell", "_button": {"$obj": "switch", "$comp": "Button"},
                            "_icon": {"$obj": "switch", "$comp": "Image"}}]}]}]})");
        Write("UI/Canvas.json", R"({"name": "Canvas", "components": [{"$type": "Canvas"},
            {"$type": "UIMain", "uiHolder": {"$obj": "holder"}, "uiHolderPopup": {"$obj": "holder"},
             "startUI": {"$template": "UI/Ingame", "$comp": "UI_Ingame"},
             "all": [{"$template": "UI/Ingame", "$comp": "UI_Ingame"}]}],
          "children": [{"id": "holder", "name": "UI"}]})");
    }

    // A weapon without a kind whose object carries an ammunition label.
    void WriteLabelledWeapon(const std::string& name, const std::string& config) {
        Write("Views/" + name + ".json", R"({"name": ")" + name + R"(", "components": [
            {"$type": "WeaponView", "AmmoText": {"$obj": "label", "$comp": "Text"}}],
          "children": [{"id": "label", "name": "Label", "components": [{"$type": "Text"}]}]})");
        Write("Weapons/" + name + ".json",
              R"({"$type": "WeaponConfig", "Id": ")" + name + R"(", "WeaponPrefab": {"$template": "Views/)" +
                  name + R"("}, "EquipEvent": {"typeName": "UIEvent_EquipWeapon3"}, "Sprite": "Icons/)" +
                  name + R"(.png")" + (config.empty() ? "" : ", " + config) + "}");
    }
    void WriteWeapons(const std::vector<std::pair<std::string, std::string>>& weapons,
                      const char* infinity = "") {
        std::vector<std::string> names;
        for (const auto& [name, config] : weapons) {
            WriteLabelledWeapon(name, config);
            names.push_back(name);
        }
        SetStartWeapons(names);
        Write("GameSettings.json", std::string(R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "PlayerConfig": {"$asset": "PlayerConfig"}, "WeaponsConfig": {"$asset": "WeaponsConfig"},
            "InfinitySpriteName": ")") +
                                       infinity + R"("})");
        Content::ClearCache();
        AssetsManager::Reset();
    }
    // Boots, spawns and opens the screen with the bar; the bar shows from the next frame on.
    void BootWithScreen() {
        BootAndSpawn();
        Instantiate(Content::LoadTemplate("UI/Canvas").Get());
        Frame(2);
        ASSERT_NE(Screen(), nullptr);
        ASSERT_NE(Bar(), nullptr);
    }
    UI_Ingame* Screen() {
        UIMain* ui = UIMain::Instance();
        return ui && ui->IsOpen<UI_Ingame>() ? ui->Get<UI_Ingame>() : nullptr;
    }
    WeaponsHud* Bar() { return Object::FindObjectOfType<WeaponsHud>(); }
    std::vector<WeaponCell*> Cells() {
        std::vector<WeaponCell*> cells;
        for (const auto& cell : Bar()->_cells) cells.push_back(cell.Get());
        return cells;
    }
    std::string AmmoText(WeaponCell* cell) { return cell->_ammoText->GetText(); }
    bool Highlighted(WeaponCell* cell) { return cell->_selectView->ActiveSelf(); }
    SwitchWeaponCell* Switch() { return Bar()->_switchWeaponCell.Get(); }
    std::shared_ptr<WeaponData> DataOf(const std::string& name) {
        for (const auto& data : Holder()->WeaponDatas)
            if (data->WeaponConfig->Id == name) return data;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
};

}  // namespace

// One cell per weapon shown in the HUD, in the holder's order; a weapon that is not shown gets
// none even while held, and then nothing is highlighted.
TEST_F(WeaponBar, OnlyWeaponsShownInTheHudGetCellsAndTheHeldOneIsHighlighted) {
    WriteWeapons({{"Hidden", R"("ShowInHud": false)"}, {"Axe", ""}, {"Bow", ""}});
    BootWithScreen();
    ASSERT_EQ(Holder()->WeaponConfig, Config("Hidden"));
    std::vector<WeaponCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->WeaponData, DataOf("Axe"));
    EXPECT_EQ(cells[1]->WeaponData, DataOf("Bow"));
    EXPECT_EQ(cells[1]->_icon->sprite.path, "Icons/Bow.png");
    for (WeaponCell* cell : cells) EXPECT_FALSE(Highlighted(cell));

    Equip(Config("Bow"));
    Frame();
    cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_FALSE(Highlighted(cells[0]));
    EXPECT_TRUE(Highlighted(cells[1]));
}

// Uses left in the cell only for a limited weapon (0 shows "0"); the weapon's own label shows the
// uses or, unlimited, the infinity sprite tag of the settings.
TEST_F(WeaponBar, CellsAndWeaponLabelsShowUsesLeftOrInfinity) {
    WriteWeapons({{"Endless", ""}, {"Limited", R"("HasAmmo": true, "AmmoCount": 3)"}}, "Infinity");
    BootWithScreen();
    auto label = [&] {
        return World().GetPool<RefComponent<WeaponView>>().Get(WeaponEntity()).Value->AmmoText->GetText();
    };
    std::vector<WeaponCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(AmmoText(cells[0]), "") << "unlimited";
    EXPECT_EQ(AmmoText(cells[1]), "0") << "listed without uses";
    EXPECT_EQ(label(), "<sprite name=\"Infinity\">");

    Equip(Config("Limited"), 3, true);
    Frame();
    EXPECT_EQ(AmmoText(cells[1]), "3");
    EXPECT_EQ(label(), "3");
}

TEST_F(WeaponBar, TheInfinityTagIsEmptyWithoutASpriteName) {
    struct Case {
        const char* Setting;
        std::string Tag;
    };
    const Case cases[] = {
        {"Infinity", "<sprite name=\"Infinity\">"}, {"Inf 2", "<sprite name=\"Inf 2\">"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Setting);
        Write("GameSettings.json",
              std::string(R"({"$type": "GameSettings", "InfinitySpriteName": ")") + c.Setting + "\"}");
        Content::ClearCache();
        AssetsManager::Reset();
        EXPECT_EQ(WeaponViewInfoPanelSystem::GetInfinityIconString(), c.Tag);
    }
}

// The switch cell offers the held weapon's switch weapon and equips it when pressed; a weapon
// without one hides the switch cell, and a press then does nothing.
TEST_F(WeaponBar, TheSwitchCellOffersTheHeldWeaponsSwitchWeapon) {
    WriteWeapons({{"Rifle", R"("SwitchWeaponConfig": {"$asset": "Weapons/Shotgun"})"}, {"Shotgun", ""}});
    BootWithScreen();
    ASSERT_EQ(Holder()->WeaponConfig, Config("Rifle"));
    SwitchWeaponCell* cell = Switch();
    EXPECT_TRUE(cell->GetGameObject()->ActiveSelf());
    EXPECT_EQ(cell->WeaponConfig, Config("Shotgun"));
    EXPECT_EQ(cell->_icon->sprite.path, "Icons/Shotgun.png");

    cell->_button->Press();
    EXPECT_EQ(Holder()->WeaponConfig, Config("Rifle")) << "equipped by the next pipeline run";
    Frame();
    EXPECT_EQ(Holder()->WeaponConfig, Config("Shotgun"));
    EXPECT_FALSE(cell->GetGameObject()->ActiveSelf()) << "the shotgun offers nothing";

    cell->_button->Press();
    EXPECT_FALSE(Facade::SharedData->EventsBus->HasEventSingleton<EquipWeaponEvent>());
    Frame();
    EXPECT_EQ(Holder()->WeaponConfig, Config("Shotgun"));
}

// A fourth weapon adds one cell at the end; the three cells before keep their objects and entries.
TEST_F(WeaponBar, AFourthWeaponAddsOneCellAtTheEnd) {
    WriteWeapons({{"Axe", ""}, {"Bow", ""}, {"Gun", ""}, {"Net", ""}});
    SetStartWeapons({"Axe", "Bow", "Gun"});
    BootWithScreen();
    const std::vector<WeaponCell*> before = Cells();
    ASSERT_EQ(before.size(), 3u);
    std::vector<ObjRef<GameObject>> objects;
    for (WeaponCell* cell : before) objects.emplace_back(cell->GetGameObject());

    AddWeapon& gift = World().GetPool<AddWeapon>().Add(World().NewEntity());
    gift.WeaponConfig = Config("Net");
    gift.WeaponHolder = Holder();
    Frame();
    const std::vector<WeaponCell*> after = Cells();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(after[i], before[i]);
        EXPECT_TRUE(objects[i].Get()) << "cell " << i << " kept its object";
    }
    EXPECT_EQ(after[3]->WeaponData, DataOf("Net"));
    EXPECT_EQ(after[3]->GetTransform()->Parent(), before[0]->GetTransform()->Parent());
}

// Closed, the screen's bar is left as it was, and the bar never opens a screen of its own.
TEST_F(WeaponBar, TheBarStandsStillWhileTheScreenIsClosed) {
    WriteWeapons({{"Axe", ""}, {"Bow", ""}, {"Net", ""}});
    SetStartWeapons({"Axe", "Bow"});
    BootWithScreen();
    UIMain* ui = UIMain::Instance();
    UI_Ingame* screen = Screen();
    ASSERT_EQ(Cells().size(), 2u);
    auto give = [&](const char* name) {
        AddWeapon& gift = World().GetPool<AddWeapon>().Add(World().NewEntity());
        gift.WeaponConfig = Config(name);
        gift.WeaponHolder = Holder();
    };
    // Out of the open screens while its object stays.
    ui->openUI.clear();
    give("Net");
    Frame(2);
    EXPECT_EQ(Cells().size(), 2u);
    EXPECT_EQ(Object::FindObjectsOfType<UI_Ingame>().size(), 1u);

    ui->openUI.emplace_back(screen);
    Frame();
    EXPECT_EQ(Cells().size(), 3u) << "refreshed once open again";
}

// A press on a cell asks for its weapon, equipped at the next pipeline run with the uses it had.
TEST_F(WeaponBar, PressingACellEquipsItsWeaponKeepingItsUses) {
    WriteWeapons({{"Axe", ""}, {"Bow", R"("HasAmmo": true, "AmmoCount": 5)"}});
    BootWithScreen();
    Equip(Config("Bow"), 4, true);
    Frame();
    Equip(Config("Axe"));
    Frame();
    ASSERT_EQ(Holder()->WeaponConfig, Config("Axe"));
    WeaponCell* bow = Cells().at(1);
    ASSERT_EQ(bow->WeaponData, DataOf("Bow"));
    bow->_button->Press();
    EXPECT_EQ(Holder()->WeaponConfig, Config("Axe"));
    Frame();
    EXPECT_EQ(Holder()->WeaponConfig, Config("Bow"));
    EXPECT_EQ(DataOf("Bow")->AmmoCount, 4) << "uses kept";
    EXPECT_TRUE(Highlighted(Cells().at(1)));
}
