// The three mode entries in code-built scenes: their shared data, their first systems, their
// scene data, and long headless runs.
#include "ModeTestSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hideandseek/HideAndSeekInitSystem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class ModeEntry : public ModeTest {
protected:
    AGame* BootAny(const char* scene) {
        Loop->Boot(scene);
        return Object::FindObjectOfType<AGame>();
    }
};

struct EntryCase {
    const char* Scene;
    // The entry's shared data is of the mode's type and its scene data is the one injected.
    std::function<bool(AGame&)> HasModeData;
};

// Casts down to the mode's own types, so an entry or shared data of another mode gives false. The
// null check on _sceneData matters: without it, missing scene data on the three sides would
// compare equal and pass.
template <class Game, class Shared, class SceneData>
bool HasModeData(AGame& entry) {
    auto* game = dynamic_cast<Game*>(&entry);
    auto* shared = dynamic_cast<Shared*>(entry.SharedData().get());
    if (!game || !shared || !game->_sceneData) return false;
    return shared->SceneData.Get() == game->_sceneData.Get() &&
           entry.UpdateSystems()->template GetInjected<SceneData>() == game->_sceneData.Get();
}

// Ties each scene name to the three concrete types its entry must bring, so the parameterised
// tests need no type of their own.
const EntryCase kEntries[] = {
    {kSandboxScene, &HasModeData<SandboxGame, SandboxSharedData, SandboxSceneData>},
    {kHideAndSeekScene, &HasModeData<HideAndSeekGame, HideAndSeekSharedData, HideAndSeekSceneData>},
    {kKeltoScene, &HasModeData<Kelto_Game, Kelto_SharedData, Kelto_SceneData>},
};

class EachModeEntry : public ModeEntry, public ::testing::WithParamInterface<EntryCase> {};

// The scene name becomes the last part of the test's name. GoogleTest accepts letters, digits and
// underscores there and wants no duplicates, so a new scene name has to keep to that.
std::string CaseName(const ::testing::TestParamInfo<EntryCase>& info) {
    return info.param.Scene;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Modes, EachModeEntry, ::testing::ValuesIn(kEntries), CaseName);

TEST_P(EachModeEntry, Runs600FramesWithNoErrorLine) {
    // Made before the boot so that errors logged while the entry starts count as well.
    LogCapture capture;
    AGame* entry = BootAny(GetParam().Scene);
    ASSERT_NE(entry, nullptr);
    Frame(600);
    // Comparing with an empty list rather than a count makes a failure print the offending lines.
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
    EXPECT_TRUE(entry->UpdateSystems()->IsInitialized());
    EXPECT_EQ(Facade::SharedData, entry->SharedData());
}

TEST_P(EachModeEntry, PublishesItsOwnSharedDataWithTheCurrentMapAndInjectsItsSceneData) {
    AGame* entry = BootAny(GetParam().Scene);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(GetParam().HasModeData(*entry));
    EXPECT_EQ(Facade::SharedData, entry->SharedData());
    ASSERT_NE(entry->SharedData()->CurrentMapConfig, nullptr);
    EXPECT_EQ(entry->SharedData()->CurrentMapConfig->SceneName, GetParam().Scene);
    ASSERT_NE(entry->SharedData()->EventsBus, nullptr);
    // The addresses are compared: code that reaches the world through the shared data must work on
    // the same entities as the systems do.
    EXPECT_EQ(entry->SharedData()->World.get(), &entry->UpdateSystems()->GetWorld());
    EXPECT_TRUE(entry->FixedUpdateSystems()->GetAllSystems().empty());
}

TEST_P(EachModeEntry, SceneWithoutAMapEntryLogsAndRunsWithNoCurrentMap) {
    // For Kelto this gives KeltoCopy, which is absent from Maps.json, while the builder still runs
    // the original scene's recipe.
    const std::string unlisted = std::string(GetParam().Scene) + "Copy";
    // The same entry and scene data under a scene name the map list does not know.
    Source->Add(unlisted, [this](Scene& s) { Source->Build(GetParam().Scene, s); });
    LogCapture capture;
    AGame* entry = BootAny(unlisted.c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Not found mapConfig. SceneName = " + unlisted});
    EXPECT_EQ(entry->SharedData()->CurrentMapConfig, nullptr);
    Frame(3);
    // The count is still one after three more frames, so the missing map is reported at start and
    // not per frame.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(ModeEntry, SettingsWithoutAMapListGiveTheMissingMapLine) {
    // Takes the place of the settings from SetUp, which name a map list, and has to be written
    // before the boot reads them. A missing list then ends in the same line as an unlisted scene.
    Write("GameSettings.json", R"({"$type": "GameSettings"})");
    LogCapture capture;
    AGame* entry = BootAny(kKeltoScene);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Not found mapConfig. SceneName = Kelto"));
    EXPECT_EQ(entry->SharedData()->CurrentMapConfig, nullptr);
}

// Build is a plain function pointer, so the lambdas given for it cannot capture anything.
struct MissingDataCase {
    const char* Scene;
    const char* Line;
    void (*Build)(engine::Scene&);
};

class EntryWithoutSceneData : public ModeEntry, public ::testing::WithParamInterface<MissingDataCase> {};

// These builders add the bare entry and leave _sceneData null, unlike AddModeEntry, which keeps
// the object inactive until the data is set.
INSTANTIATE_TEST_SUITE_P(
    Modes, EntryWithoutSceneData,
    ::testing::Values(
        MissingDataCase{kSandboxScene, "SandboxGame: no SandboxSceneData is set",
                        [](Scene& s) { GameObject::Create("game", &s)->AddComponent<SandboxGame>(); }},
        MissingDataCase{kHideAndSeekScene, "HideAndSeekGame: no HideAndSeekSceneData is set",
                        [](Scene& s) { GameObject::Create("game", &s)->AddComponent<HideAndSeekGame>(); }},
        MissingDataCase{kKeltoScene, "Kelto_Game: no Kelto_SceneData is set",
                        [](Scene& s) { GameObject::Create("game", &s)->AddComponent<Kelto_Game>(); }}),
    [](const ::testing::TestParamInfo<MissingDataCase>& info) { return std::string(info.param.Scene); });

TEST_P(EntryWithoutSceneData, SaysSoOnceAndStillRuns) {
    Source->Add(GetParam().Scene, GetParam().Build);  // a listed map, so only the missing data is reported
    LogCapture capture;
    AGame* entry = BootAny(GetParam().Scene);
    ASSERT_NE(entry, nullptr);
    Frame(3);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{GetParam().Line});
    EXPECT_EQ(entry->UpdateSystems()->GetInjected<ASceneData>(), nullptr);
}

TEST_F(ModeEntry, GameInitMakesOneGameEntity) {
    auto* game = Boot<SandboxGame>(kSandboxScene);
    ASSERT_NE(game, nullptr);
    // The second frame would show a further entity if the system made one per run instead of once
    // at init.
    Frame(2);
    EXPECT_EQ(game->UpdateSystems()->GetWorld().GetPool<GameComponent>().Count(), 1u);
}

// The systems are built by hand without booting a scene, which allows pairing a system with null
// or with another mode's shared data. The refusal is expected from Init, so creating and adding
// the system must still succeed.
TEST_F(ModeEntry, ModeInitSystemsRefuseAnotherModesSharedData) {
    struct Case {
        const char* System;
        std::shared_ptr<EcsSharedData> Shared;
    };
    const Case cases[] = {
        {"GameInitSystem", nullptr},
        {"HideAndSeek_InitSystem", std::make_shared<Kelto_SharedData>()},
        {"Kelto_InitSystem", std::make_shared<HideAndSeekSharedData>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.System);
        auto world = EcsWorld::Create();
        EcsSystems systems(world, c.Shared);
        systems.Add(SystemRegistry::Create(c.System, systems));
        EXPECT_THROW(systems.Init(), std::logic_error);
        // The world is made here and belongs to no entry, so the test destroys it itself.
        world->Destroy();
    }
}

TEST_F(ModeEntry, HideAndSeekStartsAtNoStageWithAnEmptyRoomProgress) {
    auto* game = Boot<HideAndSeekGame>(kHideAndSeekScene);
    ASSERT_NE(game, nullptr);
    auto* shared = dynamic_cast<HideAndSeekSharedData*>(game->SharedData().get());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->gameStage, GameStage::None);
    EXPECT_EQ(shared->RoomProgressData.KilledSurvivorCount, 0);
    EXPECT_TRUE(shared->RoomProgressData.Goals.empty());
    EXPECT_TRUE(shared->RoomProgressData.SurvivorInfos.empty());
    EXPECT_FALSE(shared->RoomProgressData.AllGoalsCompleted);
}

struct TimerCase {
    const char* Scene;
    const char* EarlierRow;  // where the test makes the timer, before the timer row
};

class TimerRow : public ModeEntry, public ::testing::WithParamInterface<TimerCase> {};

INSTANTIATE_TEST_SUITE_P(Modes, TimerRow,
                         ::testing::Values(TimerCase{kHideAndSeekScene, "HideAndSeek_ScenarioSystem"},
                                           TimerCase{kKeltoScene, "PlayerInputSystem"}),
                         [](const ::testing::TestParamInfo<TimerCase>& info) {
                             return std::string(info.param.Scene);
                         });

TEST_P(TimerRow, CountsDownATimerMadeEarlierInTheSameFrame) {
    int timer = -1;
    ScopedStandIn maker(GetParam().EarlierRow, [&](EcsSystems& systems) {
        // The row runs each frame, and this keeps it to a single timer.
        if (timer >= 0) return;
        EcsWorld& world = systems.GetWorld();
        timer = world.NewEntity();
        // The timer holds exactly one frame's time, so a single pass of the timer row uses it up.
        // If that row ran earlier than this one, TimerDone would still be absent after the frame.
        world.GetPool<Timer>().Add(timer).value = engine::test::kFrame;
    });
    AGame* entry = BootAny(GetParam().Scene);
    ASSERT_NE(entry, nullptr);
    Frame();
    ASSERT_GE(timer, 0);
    EXPECT_TRUE(entry->UpdateSystems()->GetWorld().GetPool<TimerDone>().Has(timer));
}

namespace {

// Stands in for the catalogue's default object while alive.
class DefaultObjectStandIn {
public:
    // Static, so the replacement source reads it without capturing this and tests can change it
    // while the source is installed.
    static inline ObjRef<ObjectPlaceHelper> Default;
    DefaultObjectStandIn() : _previous(SandboxSharedData::DefaultSelectObject) {
        SandboxSharedData::DefaultSelectObject = [] { return Default.Get(); };
    }
    // Clearing the reference as well lets the next test begin with no default, which
    // SelectedObjectKeepsTheDefaultItRead counts on in its first check.
    ~DefaultObjectStandIn() {
        SandboxSharedData::DefaultSelectObject = _previous;
        Default.Reset();
    }

private:
    SandboxSharedData::DefaultSelectObjectSource _previous;
};

}  // namespace

TEST_F(ModeEntry, SelectedObjectFallsBackToTheCatalogueDefaultAgainAfterAReload) {
    DefaultObjectStandIn catalogue;
    GameObject* kept = GameObject::Create("catalogue");
    // Both objects must outlive the reload. If the chosen one were destroyed with the scene, the
    // return to the default could come from a dead reference instead of fresh shared data.
    Object::DontDestroyOnLoad(kept);
    DefaultObjectStandIn::Default = kept->AddComponent<ObjectPlaceHelper>();
    ObjectPlaceHelper* chosen = GameObject::Create("chosen")->AddComponent<ObjectPlaceHelper>();
    Object::DontDestroyOnLoad(chosen->GetGameObject());

    // Looks the data up on each call, because the reload replaces the object and a pointer taken
    // earlier no longer stands for the current scene.
    auto sandboxData = [] { return dynamic_cast<SandboxSharedData*>(Facade::SharedData.get()); };
    ASSERT_NE(Boot<SandboxGame>(kSandboxScene), nullptr);
    SandboxSharedData* shared = sandboxData();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->SelectedObject(), DefaultObjectStandIn::Default.Get());
    // Moves four values away from their starting state, so that the checks after the reload can
    // tell new data from old.
    shared->SetSelectedObject(chosen);
    shared->UnlockAdsItems.insert("rifle");
    shared->WasSpawnPets = true;
    shared->PlaceItemUseCountDictionary.Set("chair", 2);
    EXPECT_EQ(shared->SelectedObject(), chosen);

    // A reload starts the scene's data anew.
    SceneManager::LoadScene(kSandboxScene);
    Frame();
    shared = sandboxData();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->UnlockAdsItems.empty());
    EXPECT_FALSE(shared->WasSpawnPets);
    EXPECT_EQ(shared->PlaceItemUseCountDictionary.Count(), 0u);
    EXPECT_EQ(shared->SelectedObject(), DefaultObjectStandIn::Default.Get());
}

TEST_F(ModeEntry, SelectedObjectKeepsTheDefaultItRead) {
    DefaultObjectStandIn catalogue;
    ASSERT_NE(Boot<SandboxGame>(kSandboxScene), nullptr);
    auto* shared = dynamic_cast<SandboxSharedData*>(Facade::SharedData.get());
    ASSERT_NE(shared, nullptr);
    // No catalogue default yet: nothing is selected and nothing is stored.
    EXPECT_EQ(shared->SelectedObject(), nullptr);
    ObjectPlaceHelper* first = GameObject::Create("first")->AddComponent<ObjectPlaceHelper>();
    DefaultObjectStandIn::Default = first;
    EXPECT_EQ(shared->SelectedObject(), first);
    // The stored default stays even when the catalogue's default changes.
    DefaultObjectStandIn::Default = GameObject::Create("second")->AddComponent<ObjectPlaceHelper>();
    // The order is null, then first, then still first although the source now returns second: the
    // earliest non-null default read is the one kept.
    EXPECT_EQ(shared->SelectedObject(), first);
}
