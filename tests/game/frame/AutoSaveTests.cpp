// The auto-save: its occasions, its 10 s of unscaled time, the quit save, the restore guard and
// where its controller comes from.
#include "game/frame/SaveTestSupport.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/save/AutoSaveController.h"
#include "game/frame/save/GameStateManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace game;
using engine::test::kFrame;

namespace {

enum class Occasion { FocusLost, Paused, SceneLoaded, AdditiveSceneLoaded };

// The text serves as the parameter's test name, so it must differ for each occasion.
const char* NameOf(Occasion o) {
    switch (o) {
        case Occasion::FocusLost:
            return "focus lost";
        case Occasion::Paused:
            return "paused";
        case Occasion::SceneLoaded:
            return "scene loaded";
        case Occasion::AdditiveSceneLoaded:
            return "scene added";
    }
    // Every enumerator returns above; this only gives a value to a number outside the enum.
    return "?";
}

class AutoSave : public game::test::SaveTest {
protected:
    // The scenes are registered before a test boots the loop, so that they can be loaded by name.
    // Direct holds nothing but the component that starts loading from within a scene, for tests
    // that skip the Boot scene.
    void SetUp() override {
        SaveTest::SetUp();
        AddBootWithAutoSave();
        Source->Add("Forest", nullptr);
        Source->Add("Room", nullptr);
        Source->Add("Direct",
                    [](Scene& s) { GameObject::Create("force", &s)->AddComponent<ForceLoadingFromScene>(); });
    }
    void TearDown() override {
        SceneSaveManager::TakeSnapshot = nullptr;  // tests point it at their locals; the quit save runs it
        SaveTest::TearDown();
    }
    // Runs frames for `seconds` of time, the last of them being the occasion's frame.
    void AdvanceTo(float seconds, Occasion occasion) {
        // A frame lasts 1/64 s, so 5 s are 320 frames: 319 run here and the switch runs the last
        // one.
        const int frames = static_cast<int>(seconds / kFrame);
        Frame(frames - 1);
        switch (occasion) {
            case Occasion::FocusLost:
                Frame();
                Application::SimulateFocus(false);
                // Focus is given back at once, so the next round starts from a focused
                // application. Regaining it is no occasion and cannot add a save.
                Application::SimulateFocus(true);
                break;
            case Occasion::Paused:
                Frame();
                Application::SimulatePause(true);
                Application::SimulatePause(false);
                break;
            case Occasion::SceneLoaded:
                // A load is carried out by the next frame, so it is requested before the last one.
                // The scene event then falls into the frame that completes the time, where the
                // focus and pause cases send theirs after it.
                SceneManager::LoadScene("Forest");
                Frame();
                break;
            case Occasion::AdditiveSceneLoaded:
                SceneManager::LoadScene("Room", LoadSceneMode::Additive);
                Frame();
                break;
        }
    }
    // Objects in the kept scene outlive scene loads, so a duplicate controller would show up here
    // as a second root of the same name.
    static int CountKept(const std::string& name) {
        int n = 0;
        for (GameObject* root : SceneManager::KeptScene()->Roots())
            if (root->Name() == name) ++n;
        return n;
    }
};

}  // namespace

class AutoSaveOccasion : public AutoSave, public ::testing::WithParamInterface<Occasion> {};

// The same two steps run for each occasion: the one at 5 s must leave the clock running, so that
// the one 6 s later sees 11 s and saves. Had the first reset the clock, the second would see only
// 6 s and write nothing.
TEST_P(AutoSaveOccasion, SavesOnlyOnceTenSecondsHavePassed) {
    Loop->Boot("Boot");  // its own load comes at 0 s: nothing
    EXPECT_EQ(AutoSaveController::CurrentTimeBetweenSaves(), 0.0f);
    AdvanceTo(5.0f, GetParam());
    // Exact comparison works because 1/64 and its sums up to here are exact in binary floating
    // point.
    EXPECT_EQ(AutoSaveController::CurrentTimeBetweenSaves(), 5.0f);
    EXPECT_EQ(Store->SaveCount(), 0);  // 5 s: nothing, and nothing remembered

    Facade::State().TutorialState.IsTutorLobbyCompleted = true;
    AdvanceTo(6.0f, GetParam());
    EXPECT_EQ(Store->SaveCount(), 1);  // 6 s later: one save
    EXPECT_EQ(AutoSaveController::CurrentTimeBetweenSaves(), 0.0f);
    EXPECT_NE(SavedText().find(R"("IsTutorLobbyCompleted":true)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Occasions, AutoSaveOccasion,
                         ::testing::Values(Occasion::FocusLost, Occasion::Paused, Occasion::SceneLoaded,
                                           Occasion::AdditiveSceneLoaded),
                         [](const auto& info) {
                             std::string name = NameOf(info.param);
                             // GoogleTest allows no spaces in parameter names, so "focus lost"
                             // becomes "focuslost".
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(AutoSave, FirstStartSavesNothingUntilTheFirstOccasionAfterTenSeconds) {
    Loop->Boot("Boot");
    // One frame short of the limit: 639 / 64 = 9.984375 s. The next frame reaches 10 s, and the
    // save then shows that the limit itself already counts.
    Frame(640 - 1);  // 9 63/64 s
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(SaveManager::GameStateKey));
    Frame();  // 10 s exactly
    LogCapture capture;
    Application::SimulatePause(true);
    EXPECT_EQ(Store->SaveCount(), 1);
    EXPECT_TRUE(capture.Has(LogLevel::Info, "Save Common.Save.GameState by path = game_state_save"));
    EXPECT_EQ(SavedText(), WriteJson(GameState{}));
}

// The clock stands at 11 s throughout, so only the kind of event can hold the save back. The focus
// loss at the end proves that a save was due all along.
TEST_F(AutoSave, RegainingFocusOrResumingIsNoOccasion) {
    Loop->Boot("Boot");
    Frame(704);  // 11 s
    Application::SimulateFocus(true);
    Application::SimulatePause(false);
    EXPECT_EQ(Store->SaveCount(), 0);
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 1);
}

// With a time scale of 0 scaled time stands still, yet 640 frames must still add up to 10 s.
TEST_F(AutoSave, TheClockRunsOnUnscaledTime) {
    Loop->Boot("Boot");
    Time::SetTimeScale(0.0f);  // a popup is open
    Frame(640);
    EXPECT_EQ(AutoSaveController::CurrentTimeBetweenSaves(), 10.0f);
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 1);
    // The time scale is global and would slow whatever runs after this test.
    Time::SetTimeScale(1.0f);
}

// The quit save ignores the ten seconds. After 2 s an ordinary occasion is refused, so the new
// coins can reach the store only through the quit.
TEST_F(AutoSave, QuittingSavesEvenRightAfterASave) {
    Loop->Boot("Boot");
    Frame(704);
    Application::SimulateFocus(false);
    ASSERT_EQ(Store->SaveCount(), 1);
    Frame(128);  // 2 s later a change is made, then the player quits
    Facade::State().InventoryState.Items.Set("Coins", 30);
    Application::SimulateFocus(false);  // an ordinary occasion this soon writes nothing
    EXPECT_EQ(Store->SaveCount(), 1);
    Application::Quit();
    // Quit only asks for the end; this frame carries it out and sends the quit event that saves.
    Frame();
    EXPECT_TRUE(Loop->QuitSent());
    EXPECT_EQ(Store->SaveCount(), 2);
    EXPECT_NE(SavedText().find(R"("Items":{"_keys":["Coins"],"_values":[30.0]})"), std::string::npos);
}

// The clock goes back to 0 only after a successful write. If a failed one reset it too, the pause
// below would come at 0 s and the data would wait another ten seconds.
TEST_F(AutoSave, AFailedWriteKeepsTheClockSoTheNextOccasionRetries) {
    Loop->Boot("Boot");
    Frame(704);
    Store->SetFailSaves(true);
    LogCapture capture;
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 0);
    EXPECT_FALSE(capture.Texts(LogLevel::Error).empty());
    EXPECT_GE(AutoSaveController::CurrentTimeBetweenSaves(), 11.0f);
    Store->SetFailSaves(false);
    Application::SimulatePause(true);
    EXPECT_EQ(Store->SaveCount(), 1);
    EXPECT_EQ(AutoSaveController::CurrentTimeBetweenSaves(), 0.0f);
}

// Auto-save and restore both react to the same scene load, and the auto-save comes first. Without
// the pending mark it would take a snapshot of the freshly loaded map before the restore had read
// the stored one.
TEST_F(AutoSave, APendingRestoreReadsTheStoredSnapshotBeforeAnySceneSave) {
    GameState& state = Facade::State();
    state.SceneSaves.AddSave({"stored", "Forest", Application::Version(), {}});
    std::vector<std::string> trace;
    SceneSaveManager::TakeSnapshot = [&] {
        trace.push_back("snapshot");
        Facade::State().SceneSaves.AddSave({"fresh", "Forest", Application::Version(), {}});
    };
    Loop->Boot("Boot");
    Frame(704);

    // Continuing a saved map: the restore listens after the auto-save, to the same scene load.
    SceneSaveManager::MarkRestorePending();
    // Declared before it is assigned so that the lambda can capture it by reference and remove its
    // own listener, which makes the restore run once.
    ListenerList<Scene*, LoadSceneMode>::Token restore = 0;
    restore = SceneManager::SceneLoaded.Add([&](Scene* scene, LoadSceneMode) {
        SceneManager::SceneLoaded.Remove(restore);
        const SceneSaveData* save = Facade::State().SceneSaves.GetSave(scene->Name());
        trace.push_back("restore reads " + (save ? save->saveName : std::string("nothing")));
        SceneSaveManager::RestoreDone();
    });
    SceneManager::LoadScene("Forest");
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"restore reads stored"}));
    EXPECT_EQ(Store->SaveCount(), 1);  // the game state itself is still written
    EXPECT_FALSE(SceneSaveManager::IsRestorePending());

    // The first save put the clock back to 0, so another 11 s are needed. With the restore done,
    // this save takes the snapshot as well.
    Frame(704);
    Application::SimulateFocus(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"restore reads stored", "snapshot"}));
    EXPECT_EQ(Store->SaveCount(), 2);
    EXPECT_NE(SavedText().find(R"("saveName":"fresh")"), std::string::npos);
}

TEST_F(AutoSave, TheSceneStepIsANoOpWhileARestoreIsPending) {
    int snapshots = 0;
    SceneSaveManager::TakeSnapshot = [&] { ++snapshots; };
    SceneSaveManager::MarkRestorePending();
    EXPECT_FALSE(SceneSaveManager::TrySaveScene());
    // No frame has run, so this save goes through only because true bypasses the ten seconds. It
    // succeeds as a whole although its scene step does nothing.
    EXPECT_TRUE(AutoSaveController::TryAutoSave(true));
    EXPECT_EQ(snapshots, 0);
    SceneSaveManager::RestoreDone();
    EXPECT_TRUE(SceneSaveManager::TrySaveScene());
    EXPECT_EQ(snapshots, 1);
}

TEST_F(AutoSave, ADirectlyOpenedSceneGetsOneKeptController) {
    Loop->Boot("Direct");
    EXPECT_EQ(CountKept(AutoSaveController::ObjectName), 1);
    ASSERT_NE(AutoSaveController::Instance(), nullptr);
    SceneManager::LoadScene("Direct");
    Frame(2);
    // Forgets that start-up has happened, so the next load takes the path of a first direct open
    // while the kept controller still exists.
    ResetStartupState();  // even a second direct open does not make another
    SceneManager::LoadScene("Direct");
    Frame(2);
    EXPECT_EQ(CountKept(AutoSaveController::ObjectName), 1);
    Frame(700);  // 11 s in all
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 1);
}

// The scene brings a controller of its own while the one from Boot is alive. The newcomer must not
// advance the shared clock, or time would count twice.
TEST_F(AutoSave, ASecondControllerStaysIdle) {
    Source->Add("Extra",
                [](Scene& s) { GameObject::Create("extra", &s)->AddComponent<AutoSaveController>(); });
    Loop->Boot("Boot");
    LogCapture capture;
    SceneManager::LoadScene("Extra");
    Frame();
    EXPECT_TRUE(
        capture.Has(LogLevel::Warning,
                    "AutoSaveController: one already runs (on ~AutoSaveController); the one on extra stays "
                    "idle"));
    Frame(383);  // 6 s: a second clock would have made it 12
    EXPECT_EQ(AutoSaveController::CurrentTimeBetweenSaves(), 6.0f);
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 0);
}

TEST_F(AutoSave, ADestroyedControllerStopsListening) {
    Loop->Boot("Boot");
    const size_t listeners = SceneManager::SceneLoaded.Count();
    Object::Destroy(AutoSaveController::Instance()->GetGameObject());
    // The destruction takes effect in the first of these frames. The rest would carry a live clock
    // past 10 s, so the missing saves below come from the missing listeners and not from too
    // little time.
    Frame(704);
    EXPECT_EQ(SceneManager::SceneLoaded.Count(), listeners - 1);
    EXPECT_EQ(AutoSaveController::Instance(), nullptr);
    SceneManager::LoadScene("Forest");
    Frame();
    Application::SimulateFocus(false);
    EXPECT_EQ(Store->SaveCount(), 0);
}

// The upgrade changes only the loaded state. The stored text stays at version 0, character for
// character, until a regular auto-save writes the new version.
TEST_F(AutoSave, StartUpBringsTheStoredSaveToTheCurrentVersionInMemoryOnly) {
    UseStore({{SaveManager::GameStateKey, std::string(R"({"GeneralState": {"CurrentSaveVersion": 0}})")}});
    // Boot runs the hook, so both the store and the hook have to be in place before it.
    Application::AddStartupHook(&LoadingManager::Initialization);
    Loop->Boot("Boot");
    ASSERT_TRUE(GameStateManager::IsLoaded());
    EXPECT_EQ(Facade::State().GeneralState.CurrentSaveVersion, 1);
    EXPECT_EQ(SavedText(), R"({"GeneralState": {"CurrentSaveVersion": 0}})");
    Frame(704);
    Application::SimulateFocus(false);
    EXPECT_NE(SavedText().find(R"("CurrentSaveVersion":1,)"), std::string::npos);
}
