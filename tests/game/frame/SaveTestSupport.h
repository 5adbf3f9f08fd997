#pragma once
// Save tests: the game fixture over an in-memory preferences store, and a game state whose every
// field differs from its start value.
#include "engine/app/Application.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameTestSupport.h"
#include "game/frame/save/AutoSaveController.h"
#include "game/frame/save/GameState.h"
#include "game/frame/save/SaveManager.h"

#include <memory>
#include <string>

namespace game::test {

class SaveTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseStore({});
    }
    // Starts the store as an earlier run left it.
    void UseStore(engine::PrefsMap saved) {
        auto backend = std::make_unique<engine::MemoryPrefsBackend>(std::move(saved));
        Store = backend.get();
        engine::PlayerPrefs::UseBackend(std::move(backend));
    }
    // The game state text on "disk", empty when none was saved.
    std::string SavedText() const {
        auto it = Store->Saved().find(SaveManager::GameStateKey);
        return it == Store->Saved().end() ? std::string() : std::get<std::string>(it->second);
    }
    // Plain settings and a "Boot" scene holding the auto-save controller, as the boot scene has it.
    void AddBootWithAutoSave() {
        Write("GameSettings.json", R"({"$type": "GameSettings"})");
        Source->Add("Boot", [](engine::Scene& s) {
            engine::GameObject::Create(AutoSaveController::ObjectName, &s)->AddComponent<AutoSaveController>();
        });
    }
    engine::MemoryPrefsBackend* Store = nullptr;
};

// A state in which every field, of every record, differs from its start value; `k` varies the
// values so that states of different k differ everywhere.
inline GameState FullGameState(int k = 1, int objects = 2) {
    GameState s;
    s.GeneralState = {k + 1, true, true, true, true, true, true, true};
    auto& st = s.StatisticState;
    st.TotalTimeInGameInSeconds = 12.25f + static_cast<float>(k);
    st.InstallDate = 1700000000LL + k;
    st.LaunchCount = 3 + k;
    st.IsSendRet1 = true;
    st.InterstitialAdsCounter = 4 + k;
    st.LastInterstitialShowTime = 1700000100LL + k;
    st.AdsInterstitialRevenue = 0.1 + k;
    st.RewardedAdsCounter = 5 + k;
    st.LastRewardedShowTime = 1700000200LL + k;
    st.AdsRewardedRevenue = 0.2 + k;
    st.AdsBannerRevenue = 1e-7 * k + 0.3;
    st.RateUsReviewCount = 6 + k;
    s.ABTestState.AmplitudeIndex = 2 + k;
    s.OwnershipState.UnlockedItems = {"Chair", "Crate" + std::to_string(k)};
    s.OwnershipState.OwnedWeapons = {"Pistol" + std::to_string(k)};
    s.TutorialState = {true, true, true};
    s.ContentsState.WasFirstCheckContentNotification = true;
    s.ContentsState.ContentStates.Set("Chair", {true, true, 7 + k, true});
    s.ContentsState.ContentStates.Set("Barrel", {true, false, k, false});
    // Taken by this build, so that loading keeps it.
    SceneSaveData scene{
        "12/26/2026 6:" + std::to_string(10 + k) + " AM", "Forest", engine::Application::Version(), {}};
    for (int i = 0; i < objects; ++i) {
        ObjectSaveData object;
        object.name = "/Crate (" + std::to_string(i) + ")";
        object.data.Set("ID", "Crate");
        object.data.Set("position", std::to_string(i) + ",0.5," + std::to_string(k));
        object.data.Set("scale", "1,1,1");
        object.data.Set("rotation", "0,0.7071068,0,0.7071068");
        scene.objectDatas.push_back(std::move(object));
    }
    s.SceneSaves.saves.push_back(std::move(scene));
    s.InventoryState.Items.Set("Coins", 150.0 + k);
    s.InventoryState.Items.Set("Gems", 3.0);
    s.InventoryState.WasGiveStartItems = true;
    HideAndSeekChapterState& chapter =
        s.HideAndSeekState.GetOrCreateChapterState("Chapter" + std::to_string(k));
    chapter.UnlockNextChapterByAds = true;
    HideAndSeekRoomState& room = chapter.GetOrCreateRoomState("Room1");
    room.WasMonsterWin = true;
    room.WasSurvivorWin = true;
    return s;
}

}  // namespace game::test
