// One-frame components and events in the running pipelines: where they are deleted, and what a
// component or event raised before or after that point lives to see.
#include "ModeTestSupport.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/services/audio/AudioComponents.h"
#include "game/world/hideandseek/RoomExitEvents.h"
#include "game/world/interaction/InteractionEvents.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

EcsEventBus& BusOf(EcsSystems& systems) {
    return *systems.GetShared<ASharedData>()->EventsBus;
}

class OneFrame : public ModeTest {
protected:
    // Finds the entry through AGame rather than a mode's own type, so the same test body runs on
    // any scene. A scene without an entry gives null, which callers assert on before using it.
    AGame* BootAny(const char* scene) {
        Loop->Boot(scene);
        return Object::FindObjectOfType<AGame>();
    }
};

struct SoundCase {
    const char* Scene;
    const char* ReaderRow;  // before the deletion row
    const char* LateRow;    // after the deletion row
};

class LateRequest : public OneFrame, public ::testing::WithParamInterface<SoundCase> {};

// In each mode's table AudioSystem stands directly before "delete SpawnSound" and the late row
// comes after it. DestroyableRayFireSystem is a sandbox row only, so the other two modes use
// GameObjectDestroySystem.
INSTANTIATE_TEST_SUITE_P(
    Modes, LateRequest,
    ::testing::Values(SoundCase{kSandboxScene, "AudioSystem", "DestroyableRayFireSystem"},
                      SoundCase{kHideAndSeekScene, "AudioSystem", "GameObjectDestroySystem"},
                      SoundCase{kKeltoScene, "AudioSystem", "GameObjectDestroySystem"}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.Scene); });

}  // namespace

TEST_P(LateRequest, AddedAfterItsDeletionRowLivesToThatRowOfTheNextFrame) {
    int frame = 0;
    std::vector<std::string> seen;
    ScopedStandIn reader(GetParam().ReaderRow, [&](EcsSystems& systems) {
        ++frame;
        seen.push_back(std::to_string(frame) + ":" +
                       std::to_string(systems.GetWorld().GetPool<Audio::SpawnSound>().Count()));
    });
    ScopedStandIn late(GetParam().LateRow, [&](EcsSystems& systems) {
        // One request only: adding one every frame would leave a fresh one behind after frame 3,
        // and the count of 0 expected there would fail.
        if (frame != 2) return;
        // After the frame's deletion of SpawnSound: this request is read in frame 3.
        EcsWorld& world = systems.GetWorld();
        world.GetPool<Audio::SpawnSound>().Add(world.NewEntity());
    });
    AGame* entry = BootAny(GetParam().Scene);
    ASSERT_NE(entry, nullptr);
    EcsWorld& world = entry->UpdateSystems()->GetWorld();

    // Relies on Boot running no update of its own; otherwise the request would already be read and
    // deleted by now.
    Frame(2);
    EXPECT_EQ(world.GetPool<Audio::SpawnSound>().Count(), 1u);  // survived the end of frame 2
    Frame();
    EXPECT_EQ(world.GetPool<Audio::SpawnSound>().Count(), 0u);  // gone at its row in frame 3
    Frame();
    // Frame 2 reads 0 because the reader runs before the request is added; frame 3 reads it once,
    // and frame 4 finds it deleted.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:0", "3:1", "4:0"}));
}

TEST_F(OneFrame, RequestAddedBeforeItsDeletionRowIsGoneAtTheEndOfThatFrame) {
    ScopedStandIn early("FootstepSystem", [](EcsSystems& systems) {
        EcsWorld& world = systems.GetWorld();
        world.GetPool<Audio::SpawnSound>().Add(world.NewEntity());
    });
    size_t seenByAudio = 0;
    ScopedStandIn audio("AudioSystem", [&](EcsSystems& systems) {
        seenByAudio = systems.GetWorld().GetPool<Audio::SpawnSound>().Count();
    });
    AGame* entry = BootAny(kSandboxScene);
    ASSERT_NE(entry, nullptr);
    Frame();
    EXPECT_EQ(seenByAudio, 1u);
    EXPECT_EQ(entry->UpdateSystems()->GetWorld().GetPool<Audio::SpawnSound>().Count(), 0u);
}

namespace {

struct EventCase {
    const char* Scene;
    const char* RaiseRow;
    const char* LaterRow;    // later in the same frame
    const char* EarlierRow;  // earlier than the raising row
    // Plain function pointers keep the event type out of the struct, so cases for different events
    // fit in one parameter list.
    void (*Raise)(EcsEventBus&);
    bool (*Has)(EcsEventBus&);
};

// Binds T into two lambdas that capture nothing, which is what lets them convert to the function
// pointers of EventCase.
template <class T>
EventCase Event(const char* scene, const char* raise, const char* later, const char* earlier) {
    return {scene,
            raise,
            later,
            earlier,
            [](EcsEventBus& bus) { bus.NewEventSingleton<T>(); },
            [](EcsEventBus& bus) { return bus.HasEventSingleton<T>(); }};
}

class FrameEvent : public OneFrame, public ::testing::WithParamInterface<EventCase> {};

INSTANTIATE_TEST_SUITE_P(
    Modes, FrameEvent,
    ::testing::Values(Event<FinishInteractionObjectEvent>(kKeltoScene, "PlayerInteractionObjectSystem",
                                                          "InteractionObjectHudSystem", "PlayerInputSystem"),
                      Event<FinishInteractionObjectEvent>(kHideAndSeekScene, "PlayerInteractionObjectSystem",
                                                          "InteractionObjectHudSystem", "PlayerInputSystem"),
                      Event<EnterRoomExitEvent>(kHideAndSeekScene, "EnterRoomExitSystem",
                                                "HideAndSeek_ScenarioSystem", "PlayerInputSystem"),
                      Event<EquipWeaponEvent>(kSandboxScene, "WeaponsHudSystem", "AudioSystem",
                                              "PlayerEquipWeaponSystem")),
    [](const ::testing::TestParamInfo<EventCase>& info) {
        // Hide and seek appears twice in the list, so the index is added to keep the test names
        // unique, as gtest requires.
        return std::string(info.param.Scene) + "_" + std::to_string(info.index);
    });

}  // namespace

TEST_P(FrameEvent, IsDestroyedAtTheEndOfTheFrameItWasRaisedIn) {
    const EventCase& c = GetParam();
    int frame = 0;
    std::vector<std::string> seen;
    auto look = [&](const char* where) {
        // The label is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns; the rest refers to locals of the test.
        return [&, where](EcsSystems& systems) {
            if (c.Has(BusOf(systems))) seen.push_back(std::to_string(frame) + ":" + where);
        };
    };
    // Counts before looking, so an event that outlived frame 2 would be recorded as "3:earlier".
    ScopedStandIn earlier(c.EarlierRow, [&](EcsSystems& systems) {
        ++frame;
        look("earlier")(systems);
    });
    ScopedStandIn raise(c.RaiseRow, [&](EcsSystems& systems) {
        if (frame == 2) c.Raise(BusOf(systems));
    });
    ScopedStandIn later(c.LaterRow, look("later"));
    AGame* entry = BootAny(c.Scene);
    ASSERT_NE(entry, nullptr);
    EcsEventBus& bus = *entry->SharedData()->EventsBus;
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(c.Has(bus)) << "after frame " << i + 1;
    }
    // In frame 2 the earlier row runs before the raise and sees nothing, the later row sees the
    // event, and frame 3 sees none.
    EXPECT_EQ(seen, std::vector<std::string>{"2:later"});
}

TEST_F(OneFrame, KeltoNeverCreatesTheRoomExitEvent) {
    bool seenDuringTheFrame = false;
    ScopedStandIn look("InteractionObjectHudSystem", [&](EcsSystems& systems) {
        // Accumulates with |= so that a sighting in one frame is not overwritten by the frames
        // after it.
        seenDuringTheFrame |= BusOf(systems).HasEventSingleton<EnterRoomExitEvent>();
    });
    AGame* entry = BootAny(kKeltoScene);
    ASSERT_NE(entry, nullptr);
    EcsEventBus& bus = *entry->SharedData()->EventsBus;
    // Nothing in Kelto destroys it, so one ever raised would still be here after its frame.
    for (int i = 0; i < 600; ++i) {
        Frame();
        ASSERT_FALSE(bus.HasEventSingleton<EnterRoomExitEvent>()) << "after frame " << i + 1;
    }
    EXPECT_FALSE(seenDuringTheFrame);
}

TEST_F(OneFrame, EventRaisedBetweenFramesLivesThroughTheNextRun) {
    // Raised outside the pipeline (a screen button, an initialisation step): every row of the
    // next run sees it, and it is gone after that run.
    std::vector<std::string> seen;
    int frame = 0;
    // PlayerInitSystem comes before PlayerEquipWeaponSystem in the sandbox table, so the reader
    // records the number of the current run.
    ScopedStandIn first("PlayerInitSystem", [&](EcsSystems&) { ++frame; });
    ScopedStandIn reader("PlayerEquipWeaponSystem", [&](EcsSystems& systems) {
        if (BusOf(systems).HasEventSingleton<EquipWeaponEvent>()) seen.push_back(std::to_string(frame));
    });
    AGame* entry = BootAny(kSandboxScene);
    ASSERT_NE(entry, nullptr);
    EcsEventBus& bus = *entry->SharedData()->EventsBus;
    Frame();
    bus.NewEventSingleton<EquipWeaponEvent>().AmmoCount = 3;
    // Two runs are needed: the first must see the event, and the second shows that the reader no
    // longer finds it.
    Frame(2);
    EXPECT_EQ(seen, std::vector<std::string>{"2"});
    EXPECT_FALSE(bus.HasEventSingleton<EquipWeaponEvent>());
}
