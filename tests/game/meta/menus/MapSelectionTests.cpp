// The lobby's menus over content written per test: map selection (ad locks, placeholder maps,
// continue or new for a saved map), the lobby's start button and tutorial pointer, the sound
// switches, and the two ways back from a map to the lobby.
#include "../RewardTestSupport.h"

#include "engine/audio/AudioMixer.h"
#include "engine/scene/GameObject.h"
#include "game/frame/entry/AGame.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/menus/UI_GameSettings.h"
#include "game/meta/menus/UI_Lobby.h"
#include "game/meta/menus/UI_SelectMap.h"
#include "game/meta/menus/UI_Settings.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsComponents.h"
#include "game/world/scenesave/SceneSaveManager.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Each test starts in the lobby scene and drives the screens by pressing their buttons; results
// are read from the active scene, the pending ad events, the local analytics and the saved state.
// The map list holds one entry per case: a plain sandbox map, an ad-locked one, a null, one
// without a scene and a placeholder.
class Menus : public game::test::RewardTest {
protected:
    // All content is written before the loop boots, because the scene builders load the screen
    // templates while a scene is being built.
    void SetUp() override {
        RewardTest::SetUp();
        Write("Maps/Alpha.json", R"({"$type": "MapConfig", "SceneName": "MapA", "Title": "Alpha",
            "AdditionalTitle": "sandbox", "IsSandbox": true})");
        Write("Maps/Locked.json", R"({"$type": "MapConfig", "SceneName": "MapB", "Title": "Bravo",
            "LockOnAds": true})");
        Write("Maps/NoScene.json", R"({"$type": "MapConfig", "SceneName": "", "Title": "Nowhere"})");
        // The placeholder names MapA, a scene that does exist here, so when nothing starts the
        // reason is IsFake and not a scene that cannot be found.
        Write("Maps/Fake.json", R"({"$type": "MapConfig", "SceneName": "MapA", "Title": "Coming soon",
            "IsFake": true})");
        // LobbyName is spliced into the JSON, which then reads "LobbySceneName": "Menu". The null
        // sits between real entries, so a loop that stopped at it would lose the last two maps.
        Write("Maps/MapsConfig.json", R"({"$type": "MapsConfig", "LobbySceneName": ")" + LobbyName +
                                          R"(", "Maps": [{"$asset": "Maps/Alpha"}, {"$asset": "Maps/Locked"},
            null, {"$asset": "Maps/NoScene"}, {"$asset": "Maps/Fake"}]})");
        // The second argument is a run of further JSON members and brings its own leading comma.
        WriteSettings(R"([])", R"(, "MapsConfig": {"$asset": "Maps/MapsConfig"})");
        // The ids are local to the template: "$obj" names an object by its id and "$comp" picks
        // the component on it. The button component refers to the Button on its own root object.
        Write("UI/MapButton.json", R"({"name": "MapButton", "components": [{"$type": "Button"},
            {"$type": "UI_SelectMapButton", "_button": {"$obj": "root", "$comp": "Button"},
             "_titleText": {"$obj": "title", "$comp": "Text"}, "_selectGO": {"$obj": "select"},
             "_adsViewGO": {"$obj": "ads"}}], "id": "root",
            "children": [{"id": "title", "name": "Title", "components": [{"$type": "Text"}]},
                         {"id": "select", "name": "Select"}, {"id": "ads", "name": "Ads"}]})");
        // The popup fills its two holders with copies of the map button template. The "old" child
        // is the panel offering Continue, New and Back for a saved map; the other fields are wired
        // to its buttons and texts.
        Write("UI/SelectMap.json", R"({"name": "SelectMap", "components": [{"$type": "UI_SelectMap",
            "_sandboxButtonsHolder": {"$obj": "sandbox"}, "_modesButtonsHolder": {"$obj": "modes"},
            "_selectMapButtonPrefab": {"$template": "UI/MapButton", "$comp": "UI_SelectMapButton"},
            "_closeButton": {"$obj": "close", "$comp": "Button"}, "oldSave": {"$obj": "old"},
            "oldSave_Continue": {"$obj": "continue", "$comp": "Button"}, "oldSave_Continue_AD": {"$obj": "continueAd"},
            "oldSave_Continue_Text": {"$obj": "continueText", "$comp": "Text"},
            "oldSave_New": {"$obj": "new", "$comp": "Button"}, "oldSave_Back": {"$obj": "back", "$comp": "Button"}}],
            "children": [{"id": "sandbox", "name": "Sandbox"}, {"id": "modes", "name": "Modes"},
              {"id": "close", "name": "CloseButton", "components": [{"$type": "Button"}]},
              {"id": "old", "name": "OldSave", "children": [
                {"id": "continue", "name": "ContinueButton", "components": [{"$type": "Button"}], "children": [
                  {"id": "continueAd", "name": "Ad"}, {"id": "continueText", "name": "Text", "components": [{"$type": "Text"}]}]},
                {"id": "new", "name": "NewButton", "components": [{"$type": "Button"}]},
                {"id": "back", "name": "BackButton", "components": [{"$type": "Button"}]}]}]})");
        Write("UI/Lobby.json", R"({"name": "Lobby", "components": [{"$type": "UI_Lobby",
            "_startGameButton": {"$obj": "start", "$comp": "Button"}, "tutorHand": {"$obj": "hand"}}],
            "children": [{"id": "start", "name": "StartGameButton", "components": [{"$type": "Button"}]},
                         {"id": "hand", "name": "TutorHand"}]})");
        Write("UI/GameSettings.json", R"({"name": "GameSettings", "components": [{"$type": "UI_GameSettings",
            "_closeButton": {"$obj": "close", "$comp": "Button"},
            "_exitToLobbyMenuButton": {"$obj": "exit", "$comp": "Button"}}],
            "children": [{"id": "close", "name": "CloseButton", "components": [{"$type": "Button"}]},
                         {"id": "exit", "name": "ExitToLobbyButton", "components": [{"$type": "Button"}]}]})");
        // The three scenes get the same canvas, so UIMain and its screens can be reached in the
        // lobby as well as in a map. Each load builds them afresh, and pointers taken in the scene
        // before must not be used after it.
        for (const std::string& name : {LobbyName, std::string("MapA"), std::string("MapB")})
            Source->Add(name, [](engine::Scene& s) {
                engine::GameObject* canvas = engine::GameObject::Create("Canvas", &s);
                // The canvas is inactive while UIMain is filled in, so the component becomes
                // active only once its holders and its list of screens are complete.
                canvas->SetActive(false);
                UIMain* ui = canvas->AddComponent<UIMain>();
                // Without the opening animation a popup can be used after the single frame that
                // the tests run.
                ui->animatePopup = false;
                ui->uiHolder = engine::GameObject::Create("UI", &s)->GetTransform();
                ui->uiHolderPopup = engine::GameObject::Create("Popups", &s)->GetTransform();
                for (const char* screen : {"UI/SelectMap", "UI/Lobby", "UI/GameSettings"})
                    ui->all.emplace_back(engine::Content::LoadTemplate(screen)->GetComponent<UIComponent>());
                canvas->SetActive(true);
            });
        Loop->Boot(LobbyName);
        Frame();
    }

    // Asks UIMain for the popup each time instead of keeping it. A test that has loaded another
    // scene has to call this again, since the popup belonged to the scene before.
    UI_SelectMap* OpenMaps() {
        UI_SelectMap* popup = UIMain::Instance()->Get<UI_SelectMap>();
        popup->Show();
        Frame();
        return popup;
    }
    // Finds a button by its map's title, which is unique in the content above; empty references
    // are passed over. A miss records a failure with the title and returns null.
    static UI_SelectMapButton* ButtonOf(const UI_SelectMap& popup, const std::string& title) {
        for (const auto& ref : popup.MapButtons())
            if (UI_SelectMapButton* button = ref.Get(); button && button->Map()->Title == title) return button;
        ADD_FAILURE() << "no map button " << title;
        return nullptr;
    }
    // The pointers lead into the event pool, so they hold only until the events are deleted. A
    // test that wants to run a handler copies it out before it calls ClearRewardRequests.
    static std::vector<Ads::TryShowAdsRewardEvent*> RewardRequests() {
        std::vector<Ads::TryShowAdsRewardEvent*> out;
        engine::EcsWorld& world = Ads::Ads::Instance()->World();
        auto& pool = world.GetPool<Ads::TryShowAdsRewardEvent>();
        for (int entity : world.Filter<Ads::TryShowAdsRewardEvent>().End()) out.push_back(&pool.Get(entity));
        return out;
    }
    static void ClearRewardRequests() {
        engine::EcsWorld& world = Ads::Ads::Instance()->World();
        auto& pool = world.GetPool<Ads::TryShowAdsRewardEvent>();
        std::vector<int> entities;
        // The entities are gathered first and deleted in a second loop, so the filter does not
        // change while it is being walked.
        for (int entity : world.Filter<Ads::TryShowAdsRewardEvent>().End()) entities.push_back(entity);
        for (int entity : entities) pool.Del(entity);
    }
    // Returns copies of the names, so unlike the reward requests the result stays usable whatever
    // happens to the events.
    static std::vector<std::string> InterstitialPlacements() {
        std::vector<std::string> out;
        engine::EcsWorld& world = Ads::Ads::Instance()->World();
        auto& pool = world.GetPool<Ads::TryShowAdsInterstitialEvent>();
        for (int entity : world.Filter<Ads::TryShowAdsInterstitialEvent>().End())
            out.push_back(pool.Get(entity).PlacementName);
        return out;
    }
    static int EventCount(const std::string& name) {
        int n = 0;
        // The comparison gives 0 or 1, so the sum is the number of events with this id since the
        // log was last cleared.
        for (const auto& e : LocalAnalytics::Events()) n += e.Id == name;
        return n;
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }
    // Stores a save with nothing but its two names. The scene name ties it to a map; the save name
    // is the text that the Continue button shows.
    static void SaveMap(const std::string& sceneName, const std::string& saveName) {
        SceneSaveData save;
        save.sceneName = sceneName;
        save.saveName = saveName;
        Facade::State().SceneSaves.AddSave(save);
    }

    // One value serves the map config, the scene source and the boot call, so that the three
    // cannot drift apart.
    std::string LobbyName = "Menu";
};

// Buttons go to the holder of their kind, in authored order, and an empty entry is skipped; the
// badge is decided when the button is made.
TEST_F(Menus, MapButtonsAreMadePerMapWithTheirBadgeAndAnEmptyEntryIsSkipped) {
    UI_SelectMap* popup = OpenMaps();
    // Five entries are authored and one is null, which leaves four buttons.
    ASSERT_EQ(popup->MapButtons().size(), 4u);
    // Only Alpha has IsSandbox set; Bravo, Nowhere and Coming soon go to the other holder, hence 1
    // and 3.
    EXPECT_EQ(popup->_sandboxButtonsHolder.Get()->Children().size(), 1u);
    EXPECT_EQ(popup->_modesButtonsHolder.Get()->Children().size(), 3u);
    EXPECT_TRUE(ButtonOf(*popup, "Bravo")->_adsViewGO.Get()->ActiveSelf());
    EXPECT_FALSE(ButtonOf(*popup, "Alpha")->_adsViewGO.Get()->ActiveSelf());
    EXPECT_FALSE(popup->oldSave.Get()->ActiveSelf());
}

// Neither a map without a scene nor a placeholder map starts, selects or reports anything.
TEST_F(Menus, AMapWithoutSceneAndAFakeMapDoNothing) {
    UI_SelectMap* popup = OpenMaps();
    for (const char* title : {"Nowhere", "Coming soon"}) {
        // The press goes through the real button, so the test covers the button's own handler as
        // well as the popup's.
        ButtonOf(*popup, title)->_button.Get()->Press();
        Frame();
        EXPECT_EQ(ActiveScene(), LobbyName) << title;
        EXPECT_TRUE(UIMain::Instance()->IsOpen<UI_SelectMap>()) << title;
        EXPECT_FALSE(ButtonOf(*popup, title)->Selected()) << title;
    }
    EXPECT_EQ(EventCount("Map start"), 0);
    EXPECT_TRUE(RewardRequests().empty());
}

// The same ad-locked map is tried twice. With ads on, the press leaves one request and the scene
// changes only after its handler has run; with ads off there is no request and the press alone is
// enough.
TEST_F(Menus, AnAdLockedMapStartsOnlyOnTheRewardWithAdsOnAndAtOnceWithThemOff) {
    struct Case {
        bool adsDisabled;
        size_t requests;
    };
    for (const Case c : {Case{false, 1u}, Case{true, 0u}}) {
        // The flag has to be set before the popup is opened, because the badge is decided when the
        // buttons are made and would otherwise show the old setting.
        Facade::State().GeneralState.IsRewardedAdsDisabled = c.adsDisabled;
        UI_SelectMap* popup = OpenMaps();
        UI_SelectMapButton* button = ButtonOf(*popup, "Bravo");
        EXPECT_EQ(button->_adsViewGO.Get()->ActiveSelf(), !c.adsDisabled);
        button->_button.Get()->Press();
        // Read directly after the press, with no frame in between, so the events are seen just as
        // the press left them.
        const auto requests = RewardRequests();
        ASSERT_EQ(requests.size(), c.requests);
        if (!requests.empty()) {
            EXPECT_EQ(requests[0]->ItemId, "Bravo");
            EXPECT_EQ(requests[0]->Tag1, "");
            EXPECT_EQ(ActiveScene(), LobbyName) << "nothing before the reward";
            // The handler is copied because clearing deletes the event that holds it. Calling the
            // copy afterwards stands for an ad watched to its end.
            const auto onReward = requests[0]->OnSuccessfully;
            ClearRewardRequests();
            onReward();
        }
        // A scene load that was asked for takes effect in the next frame, so the active scene is
        // checked after this call.
        Frame();
        EXPECT_EQ(ActiveScene(), "MapB") << c.adsDisabled;
        ASSERT_FALSE(LocalAnalytics::Events().empty());
        EXPECT_EQ(LocalAnalytics::Events().back().Id, "Map start");
        // Returns to the lobby, so that the next case finds a new UIMain and makes its buttons
        // under the new flag.
        engine::SceneManager::LoadScene(LobbyName);
        Frame();
    }
}

// New starts the plain scene; Continue goes through the scene saves, which restore the objects.
TEST_F(Menus, ASavedMapOffersContinueOrNew) {
    // With rewarded ads off, Continue acts at once, which leaves only the difference between the
    // two buttons to be tested.
    Facade::State().GeneralState.IsRewardedAdsDisabled = true;
    for (const bool continued : {false, true}) {
        SaveMap("MapA", "27.12.2026 10:00");
        UI_SelectMap* popup = OpenMaps();
        ButtonOf(*popup, "Alpha")->_button.Get()->Press();
        Frame();
        // A saved map does not start on the press; the panel with the choice opens and the map
        // stays selected while the lobby remains active.
        EXPECT_EQ(ActiveScene(), LobbyName);
        EXPECT_TRUE(popup->oldSave.Get()->ActiveSelf());
        EXPECT_EQ(popup->oldSave_Continue_Text.Get()->GetText(), "27.12.2026 10:00");
        EXPECT_TRUE(ButtonOf(*popup, "Alpha")->Selected());
        (continued ? popup->oldSave_Continue : popup->oldSave_New).Get()->Press();
        // Checked before the frame that changes the scene: Continue has to mark the restore as
        // pending ahead of the load, and New must leave it unmarked.
        EXPECT_EQ(SceneSaveManager::IsRestorePending(), continued);
        Frame();
        EXPECT_EQ(ActiveScene(), "MapA");
        // The event log is not cleared between the rounds. New runs first and makes it 1, then
        // Continue makes it 2.
        EXPECT_EQ(EventCount("Map start"), continued ? 2 : 1);
        // Ends the pending restore by hand before the lobby is loaded, so that it cannot carry
        // over to a later scene.
        SceneSaveManager::RestoreDone();
        engine::SceneManager::LoadScene(LobbyName);
        Frame();
    }
}

// Continuing a map asks a rewarded ad of its own unless the map's start was ad-locked already.
TEST_F(Menus, ContinuingAsksARewardedAdOnlyForAMapWithoutAdLock) {
    SaveMap("MapA", "a");
    SaveMap("MapB", "b");
    UI_SelectMap* popup = OpenMaps();
    ButtonOf(*popup, "Alpha")->_button.Get()->Press();
    // Alpha has no ad lock, so its Continue button carries the ad badge. Pressing it only places a
    // request, under the map's title with " continue" added, and the lobby stays active.
    EXPECT_TRUE(popup->oldSave_Continue_AD.Get()->ActiveSelf());
    popup->oldSave_Continue.Get()->Press();
    auto requests = RewardRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->ItemId, "Alpha continue");
    EXPECT_EQ(ActiveScene(), LobbyName);

    // The popup's handler is called directly, because pressing Bravo's button would first ask for
    // the ad of the lock itself and add a request to the count.
    popup->OnSelectMapClicked(engine::Content::Load<MapConfig>("Maps/Locked"));
    EXPECT_FALSE(popup->oldSave_Continue_AD.Get()->ActiveSelf());
    popup->oldSave_Continue.Get()->Press();
    // Alpha's request was never cleared and is still the one counted here; a request for Bravo
    // would make it 2.
    EXPECT_EQ(RewardRequests().size(), 1u) << "no second request for the ad-locked map";
    Frame();
    EXPECT_EQ(ActiveScene(), "MapB");
}

// The snapshot, the interstitial request and the event are all checked before the next frame, so
// they must happen within the press. Only the change of scene waits for the frame.
TEST_F(Menus, TheInGameExitSavesAsksTheInterstitialReportsAndLoadsTheLobby) {
    int snapshots = 0;
    // TakeSnapshot is a static hook that outlives the test, and the counter is a local captured by
    // reference. That is why the last line puts StoreSnapshot back before the counter goes out of
    // scope.
    SceneSaveManager::TakeSnapshot = [&] { ++snapshots; };
    engine::SceneManager::LoadScene("MapA");
    Frame();
    UI_GameSettings* settings = UIMain::Instance()->Get<UI_GameSettings>();
    settings->Show();
    Frame();
    settings->_exitToLobbyMenuButton.Get()->Press();
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(InterstitialPlacements(), std::vector<std::string>{"exit to menu"});
    EXPECT_EQ(EventCount("Exit to main menu"), 1);
    Frame();
    EXPECT_EQ(ActiveScene(), LobbyName);
    SceneSaveManager::TakeSnapshot = &SceneSaveManager::StoreSnapshot;
}

// The counterpart of the in-game exit: it reaches the same lobby scene, but the snapshot count,
// the interstitial requests and the exit events all stay at zero.
TEST_F(Menus, BackToLobbyLoadsTheLobbyWithoutSaveAdOrEvent) {
    int snapshots = 0;
    SceneSaveManager::TakeSnapshot = [&] { ++snapshots; };
    engine::SceneManager::LoadScene("MapA");
    Frame();
    engine::GameObject* object = engine::GameObject::Create("Back", engine::SceneManager::GetActiveScene());
    auto* button = object->AddComponent<engine::Button>();
    // The reference is set only after the component has been added, so the frame that follows is
    // needed for the component to hook itself to the button before the press.
    object->AddComponent<BackToLobbyButton>()->_button = engine::ObjRef<engine::Button>(button);
    Frame();
    button->Press();
    Frame();
    EXPECT_EQ(ActiveScene(), LobbyName);
    EXPECT_EQ(snapshots, 0);
    EXPECT_TRUE(InterstitialPlacements().empty());
    EXPECT_EQ(EventCount("Exit to main menu"), 0);
    SceneSaveManager::TakeSnapshot = &SceneSaveManager::StoreSnapshot;
}

// Without a lobby scene name both ways out log one line and the map stays.
TEST_F(Menus, WithoutALobbySceneNameTheMapStays) {
    // Replaces the config with one that has no LobbySceneName at all.
    Write("Maps/MapsConfig.json", R"({"$type": "MapsConfig", "Maps": []})");
    // The config was already loaded when the fixture booted. Both the content cache and the
    // AssetsManager are dropped, or the old lobby name would still be found.
    engine::Content::ClearCache();
    AssetsManager::Reset();
    engine::SceneManager::LoadScene("MapA");
    Frame();
    // Both ways out are tried in turn: the shared load function, which reports the failure by its
    // result, and the settings screen's handler, called directly without showing the screen.
    EXPECT_FALSE(LoadLobbyScene("test"));
    UIMain::Instance()->Get<UI_GameSettings>()->OnExitToLobbyButton();
    Frame();
    EXPECT_EQ(ActiveScene(), "MapA");
}

// The start button makes the map selection (visible though never shown through the manager)
// and ends the lobby tutorial for good; a popup made twice runs one handler per press.
TEST_F(Menus, TheStartButtonOpensMapSelectionAndEndsTheTutorial) {
    UI_Lobby* lobby = UIMain::Instance()->Get<UI_Lobby>();
    lobby->Show();
    Frame();
    EXPECT_TRUE(lobby->tutorHand.Get()->ActiveSelf());
    lobby->_startGameButton.Get()->Press();
    // The flag and the hidden hand are checked without a frame in between, so the press itself has
    // to set them.
    EXPECT_TRUE(Facade::State().TutorialState.IsTutorLobbyCompleted);
    EXPECT_FALSE(lobby->tutorHand.Get()->ActiveSelf());
    UI_SelectMap* popup = UIMain::Instance()->Get<UI_SelectMap>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    Frame();
    popup->_closeButton.Get()->Press();
    Frame();
    EXPECT_FALSE(UIMain::Instance()->IsOpen<UI_SelectMap>());

    // The popup is opened a second time after having been closed. A handler left over from the
    // first time would show as a listener count of 2.
    popup = OpenMaps();
    EXPECT_EQ(popup->_closeButton.Get()->onClick.ListenerCount(), 1u);
    // Only a map with a save opens the panel with the New button, whose handlers the next lines
    // count.
    SaveMap("MapA", "x");
    ButtonOf(*popup, "Alpha")->_button.Get()->Press();
    EXPECT_EQ(popup->oldSave_New.Get()->onClick.ListenerCount(), 1u);
    // A second press on the same map sets the panel up again. If handlers were added, one press on
    // New would start the map twice and the event count below would be 2.
    ButtonOf(*popup, "Alpha")->_button.Get()->Press();
    EXPECT_EQ(popup->oldSave_New.Get()->onClick.ListenerCount(), 1u) << "handlers replaced, not added";
    popup->oldSave_New.Get()->Press();
    EXPECT_EQ(EventCount("Map start"), 1);

    // A new lobby screen reads the flag.
    engine::SceneManager::LoadScene(LobbyName);
    Frame();
    lobby = UIMain::Instance()->Get<UI_Lobby>();
    lobby->Show();
    Frame();
    EXPECT_FALSE(lobby->tutorHand.Get()->ActiveSelf());
}

// Written at once; the lobby's audio system turns the mixer's music down on its next run.
TEST_F(Menus, TheMusicSwitchWritesMusicOffAtOnceAndTheMixerFollowsNextFrame) {
    Write("Audio/Mixer.json", R"({"$type": "AudioMixer", "ExposedParameters": ["MusicVolume", "SoundsVolume"]})");
    Write("Audio/AudioConfig.json", R"({"$type": "AudioConfig", "Mixer": {"$asset": "Audio/Mixer"}})");
    // This writes the settings anew, so MapsConfig has to be listed again beside the audio config.
    WriteSettings(R"([])", R"(, "MapsConfig": {"$asset": "Maps/MapsConfig"}, "AudioConfig": {"$asset": "Audio/AudioConfig"})");
    engine::GameObject::Create("Lobby", engine::SceneManager::GetActiveScene())->AddComponent<Lobby>();
    Frame();
    const auto musicVolume = [] {
        // Starts at 1.0, a value the test never expects, so a parameter that could not be read is
        // not mistaken for the 0 of full volume.
        float db = 1.0f;
        engine::Content::Load<engine::AudioMixer>("Audio/Mixer")->GetFloat("MusicVolume", db);
        return db;
    };
    EXPECT_EQ(musicVolume(), 0.0f);
    engine::GameObject* object = engine::GameObject::Create("Sound", engine::SceneManager::GetActiveScene());
    // The object stays inactive until its toggle is wired, so that the panel reads and sets the
    // toggle's state with the reference in place.
    object->SetActive(false);
    engine::GameObject* musicObject = engine::GameObject::Create("Music", engine::SceneManager::GetActiveScene());
    auto* toggle = musicObject->AddComponent<engine::Toggle>();
    auto* music = musicObject->AddComponent<SwitchToggle>();
    music->_toggle = engine::ObjRef<engine::Toggle>(toggle);
    object->AddComponent<SoundPanel>()->_musicToggle = engine::ObjRef<SwitchToggle>(music);
    object->SetActive(true);
    EXPECT_TRUE(toggle->IsOn()) << "music starts on";
    toggle->SetIsOn(false);
    EXPECT_TRUE(Facade::State().GeneralState.MusicOff);
    EXPECT_EQ(musicVolume(), 0.0f) << "the mixer follows on the audio system's run";
    Frame();
    // The switch moves the music from 0 dB to -80 dB, one frame after the saved flag changed.
    EXPECT_EQ(musicVolume(), -80.0f);
    toggle->SetIsOn(true);
    EXPECT_FALSE(Facade::State().GeneralState.MusicOff);
}

}  // namespace
