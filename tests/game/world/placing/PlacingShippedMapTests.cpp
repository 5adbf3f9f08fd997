// The placing tool and the catalogue in the shipped content: the sandbox map with its screen, the
// catalogue's entries, and a headless run of the program driven by an input script.
#include "engine/app/Application.h"
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/ShippedScenes.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/UIMain.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/world/ModeTestSupport.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/ObjectPlacerComponent.h"
#include "game/world/placing/PlayerObjectPlaceHelper.h"
#include "tests/game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class ShippedCatalogue : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
        LocalAnalytics::Clear();
    }
    void TearDown() override {
        Screen::Reset();
        GameTest::TearDown();
        Content::ClearCache();
        PhysicsLayers::Reset();
        LocalAnalytics::Clear();
    }
    static ContentComponent* Entry(const std::string& id) {
        const auto& byId = Facade::AllContentComponentsDictionary();
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second.Get();
    }
};

// The shipped catalogue: every entry passes the template check with a unique id; the default
// object is a free crate; the ball has two free placings per scene before the ad lock; one entry
// is sold for inventory items; the test unit can be carried.
TEST_F(ShippedCatalogue, HoldsAFreeDefaultCrateAnAdLockedBallAndAnInventoryOffer) {
    const auto& all = Facade::AllContentComponents();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(Facade::AllContentComponentsDictionary().size(), all.size()) << "ids are unique";
    for (const auto& entry : all) {
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->Validate(entry->GetGameObject()->Name(), IValidate::Mode::Prefab));
        // Weapons are chosen from the catalogue too; only placeable objects carry a placing helper.
        if (dynamic_cast<const ObjectPlaceContentData*>(entry->GetContentData())) {
            EXPECT_NE(entry->GetGameObject()->GetComponent<ObjectPlaceHelper>(), nullptr)
                << entry->ContentId();
        }
    }
    const ContentsConfig* contents = Facade::Settings().ContentsConfig.Get();
    ASSERT_NE(contents, nullptr);
    const ObjectPlaceHelper* crate = contents->DefaultSelectObject.Get();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->ContentId(), "Crate");
    EXPECT_EQ(crate->GetContentComponent()->GetLockData(), nullptr);

    ASSERT_NE(Entry("Ball"), nullptr);
    const auto* ads = dynamic_cast<const LockOnAdsData*>(Entry("Ball")->GetLockData());
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->MaxFreeUseCount, 2);

    int offers = 0;
    for (const auto& entry : all)
        if (const BuyByInventoryConfig* offer =
                LockDataUtils::GetBuyByInventoryConfig(entry->GetLockData())) {
            ++offers;
            ASSERT_FALSE(offer->Price.empty());
            EXPECT_TRUE(offer->Price[0].Config) << "priced in an item";
            EXPECT_GT(offer->Price[0].Count, 0.0);
        }
    EXPECT_GE(offers, 1);

    const ObjRef<GameObject> unit = Content::LoadTemplate("Catalogue/TestUnit");
    ASSERT_TRUE(unit);
    EXPECT_NE(unit->GetComponent<ObjectPlacerComponent>(), nullptr);
    EXPECT_NE(unit->GetComponent<ObjectPlaceHelper>(), nullptr);
}

// The sandbox map's crates, ball and pillars are placed copies of catalogue entries, registered
// as placeable objects, and so is the pet the scene puts beside the player; the player carries a
// placing tool that passes its check.
TEST_F(ShippedCatalogue, TheSandboxMapsObjectsAreCatalogueCopies) {
    Loop->Boot("Map_Sandbox");
    Frame(2);
    std::map<std::string, int> byId;
    for (ObjectPlaceHelper* helper : Object::FindObjectsOfType<ObjectPlaceHelper>()) {
        ASSERT_TRUE(helper->IsEcsInited) << helper->GetGameObject()->Name();
        // One entity leads back to both the placeable and its catalogue entry.
        auto& entries = helper->GetEcsWorld()->GetPool<RefComponent<ContentComponent>>();
        ASSERT_TRUE(entries.Has(helper->EcsEntity()));
        EXPECT_EQ(entries.Get(helper->EcsEntity()).Value.Get(), helper->GetContentComponent());
        ++byId[helper->ContentId()];
    }
    EXPECT_EQ(byId, (std::map<std::string, int>{{"Ball", 1}, {"Crate", 3}, {"Dog", 1}, {"Pillar", 2}}));
    const auto tools = Object::FindObjectsOfType<PlayerObjectPlaceHelper>();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_TRUE(tools[0]->Validate("Player", IValidate::Mode::Prefab));
}

class ShippedSandboxScreen : public ShippedCatalogue {
protected:
    void SetUp() override {
        ShippedCatalogue::SetUp();
        Screen::SetResolution(1920, 1080, false);
        _input = std::make_unique<ScopedStandIn>("PlayerInputSystem", [this](EcsSystems& systems) {
            RequireSharedWithBus(systems, "input stand-in").EventsBus->NewEventSingleton<PlayerInputData>() =
                Input;
        });
        Loop->Boot("Map_Sandbox");
        Frame(2);
    }
    void TearDown() override {
        _input.reset();
        ShippedCatalogue::TearDown();
    }
    SandboxSharedData& Sandbox() const { return *dynamic_cast<SandboxSharedData*>(Facade::SharedData.get()); }
    UI_Ingame* Screen() const { return UIMain::Instance()->Get<UI_Ingame>(); }
    // Holds the lower tool joystick long enough to carry a copy in front of the player, then lets go.
    void PlaceOnce() {
        Input.joystickTool1.active = true;
        Frame(70);
        Input.joystickTool1.active = false;
        Frame();
    }
    static int Copies(const std::string& name) {
        int n = 0;
        for (ObjectPlaceHelper* helper : Object::FindObjectsOfType<ObjectPlaceHelper>(true))
            n += helper->GetGameObject()->Name() == name && !helper->IsDestroyPending();
        return n;
    }

    PlayerInputData Input;

private:
    std::unique_ptr<ScopedStandIn> _input;
};

// The ball's two free placings: after the second the screen's count shows no placing left; the
// third copy is removed with the select-another notice (its pointer back at the select button),
// and nothing more is counted.
TEST_F(ShippedSandboxScreen, TheThirdBallIsRemovedWithTheSelectAnotherNotice) {
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(UIMain::Instance()->IsOpen<UI_Ingame>());
    Sandbox().SetSelectedObject(Entry("Ball")->GetGameObject()->GetComponent<ObjectPlaceHelper>());
    Facade::State().TutorialState.IsClickSelectObjectCompleted = true;
    PlaceOnce();
    PlaceOnce();
    EXPECT_EQ(Copies("Ball(Clone)"), 2);
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("Ball"), 2);
    EXPECT_EQ(Screen()->_selectButtonCountText->text, "0") << "refreshed by the second placing";
    EXPECT_FALSE(Screen()->_selectAnotherObjectText);

    PlaceOnce();
    Frame();
    EXPECT_EQ(Copies("Ball(Clone)"), 2) << "the third copy is gone";
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("Ball"), 2);
    EXPECT_TRUE(Screen()->_selectAnotherObjectText) << "the notice flies";
    EXPECT_FALSE(Facade::State().TutorialState.IsClickSelectObjectCompleted);
    std::vector<std::string> sources;
    for (const auto& report : LocalAnalytics::Events()) sources.push_back(report.Id);
    EXPECT_EQ(sources, (std::vector<std::string>{"Item placed", "Item placed"}));
}

// The program, headless: holding the lower tool joystick from frame 30 to frame 90 leaves one
// more catalogue object in the map than a run without input, standing on the ground in front of
// the spawn point; the saved game then lists every catalogue id as announced.
TEST_F(ShippedCatalogue, AHeadlessRunHoldingTheLowerToolJoystickPlacesACrateInFrontOfThePlayer) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    struct Run {
        nlohmann::json Dump;
        std::filesystem::path Data;
    };
    const auto run = [&](const std::string& name, bool withInput) {
        const game::test::ProgramResult result = game::test::RunProgram(
            "placing-" + name,
            {"Map_Sandbox", 140, withInput ? game::test::TestData("world/data/hold_lower_tool.json") : ""});
        return Run{result.Dump, result.DataDir()};
    };
    // Active objects whose components include a catalogue entry, by path.
    const auto catalogueObjects = [](const nlohmann::json& dump) {
        std::map<std::string, nlohmann::json> out;
        for (const auto& object : dump.at("objects")) {
            const auto& components = object.at("components");
            if (object.at("activeInHierarchy").get<bool>() &&
                std::find(components.begin(), components.end(), "ContentComponent") != components.end())
                out[object.at("path").get<std::string>()] = object;
        }
        return out;
    };
    const Run idle = run("idle", false);
    const Run placed = run("placed", true);
    const auto before = catalogueObjects(idle.Dump);
    const auto after = catalogueObjects(placed.Dump);
    ASSERT_EQ(after.size(), before.size() + 1);
    ASSERT_TRUE(after.count("Crate(Clone)"));
    const auto& crate = after.at("Crate(Clone)");
    const glm::vec3 at(crate.at("position")[0], crate.at("position")[1], crate.at("position")[2]);
    glm::vec3 spawn(0.0f);
    for (const auto& object : placed.Dump.at("objects"))
        if (object.at("path") == "SpawnPlayerPoint")
            spawn = {object.at("position")[0], object.at("position")[1], object.at("position")[2]};
    EXPECT_NEAR(at.y, 0.0f, 0.01f) << "on the ground";
    EXPECT_GT(at.z - spawn.z, 2.0f) << "in front of the spawn point (it faces +Z)";
    EXPECT_LT(at.z - spawn.z, 12.0f);
    EXPECT_LT(std::abs(at.x - spawn.x), 1.0f);

    const PrefsMap stored = SqlitePrefsBackend((placed.Data / "prefs.db").string()).Load();
    ASSERT_TRUE(stored.count("game_state_save"));
    const auto state = nlohmann::json::parse(std::get<std::string>(stored.at("game_state_save")));
    const auto& contents = state.at("ContentsState");
    EXPECT_TRUE(contents.at("WasFirstCheckContentNotification").get<bool>());
    std::map<std::string, bool> announced;
    for (size_t i = 0; i < contents.at("_keys").size(); ++i)
        announced[contents.at("_keys")[i]] = contents.at("_values")[i].at("WasNewNotification");
    std::map<std::string, bool> everyId;
    for (const auto& entry : Facade::AllContentComponents()) everyId[entry->ContentId()] = true;
    // A limited start weapon's ammunition test keeps a contents entry of its own, never announced.
    std::map<std::string, bool> announcedEntries;
    for (const auto& [id, wasNew] : announced)
        if (everyId.count(id))
            announcedEntries[id] = wasNew;
        else
            EXPECT_FALSE(wasNew) << id << " is no catalogue entry";
    EXPECT_EQ(announcedEntries, everyId);
}

}  // namespace
