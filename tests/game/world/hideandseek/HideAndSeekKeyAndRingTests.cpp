// In a whole round: the survivor player's key model shows from the frame its last goal is done,
// and the in-game screen's progress ring follows the player's work and plays its done animation
// in the finishing frame.
#include "HideAndSeekTestSupport.h"
#include "engine/anim/Animator.h"
#include "game/world/hideandseek/HideAndSeekRoomGoal.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionEvents.h"
#include "game/world/interaction/InteractionObjectHud.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class KeyAndRing : public HideAndSeekRound {
protected:
    void SetUp() override {
        HideAndSeekRound::SetUp();
        // The key starts inactive, so finding it active proves that the round switched it on.
        Write("SurvivorPlayer.json", R"({"name": "SurvivorPlayer", "components": [{"$type": "Player"},
            {"$type": "Health"}, {"$type": "SurvivorComponent", "_keyView": {"$obj": "key"}}],
          "children": [{"id": "key", "name": "Key", "active": false}]})");
        // The ring's component and animator sit on the parent of the view, so hiding the view
        // leaves the object that plays the done animation active.
        Write("Ingame.json", R"({"name": "Ingame", "components": [{"$type": "UI_HS_Ingame",
            "startTimer": {"$obj": "start", "$comp": "Text"}, "gameTimer": {"$obj": "clock", "$comp": "Text"},
            "_interactionObjectHud": {"$obj": "ring", "$comp": "InteractionObjectHud"}}],
          "children": [{"id": "start", "name": "StartTimer", "components": [{"$type": "Text"}]},
                       {"id": "clock", "name": "GameTimer", "components": [{"$type": "Text"}]},
                       {"id": "ring", "name": "Ring", "components": [{"$type": "InteractionObjectHud",
                          "_processImage": {"$obj": "fill", "$comp": "Image"}, "_processView": {"$obj": "view"},
                          "_doneAnimationTriggerName": "Done", "_doneAnimator": {"$obj": "ring", "$comp": "Animator"}},
                          {"$type": "Animator"}],
                        "children": [{"id": "view", "name": "View", "children": [
                            {"id": "fill", "name": "Fill", "components": [{"$type": "Image", "fillAmount": 0}]}]}]}]})");
        // Stands in for the player's interaction where its row is: the test says what progress the
        // player has and when an object is finished.
        _interaction =
            std::make_unique<ScopedStandIn>("PlayerInteractionObjectSystem", [this](EcsSystems& systems) {
                const int player = PlayerEntity();
                // The system also runs in frames without a player, when there is no entity to
                // carry the progress.
                if (player < 0) return;
                auto& pool = World().GetPool<InteractionObjectProgress>();
                if (ScriptedProgress) {
                    // Add is kept for the first frame of work; later frames change the component
                    // that is already there.
                    InteractionObjectProgress& progress =
                        pool.Has(player) ? pool.Get(player) : pool.Add(player);
                    progress.InteractionTime = *ScriptedProgress;
                    progress.MaxInteractionTime = 5.0f;
                } else {
                    pool.Del(player);
                }
                if (FinishNow) {
                    // Cleared before the event is sent, so one request by the test gives one
                    // finish event and not one per frame.
                    FinishNow = false;
                    systems.GetShared<HideAndSeekSharedData>()
                        ->EventsBus->NewEventSingleton<FinishInteractionObjectEvent>();
                }
            });
    }
    void TearDown() override {
        _interaction.reset();
        HideAndSeekRound::TearDown();
    }
    InteractionObjectHud* Ring() {
        return UIMain::Instance()->Get<UI_HS_Ingame>()->_interactionObjectHud.Get();
    }
    bool ViewShown() { return Ring()->_processView->ActiveSelf(); }
    float Fill() { return Ring()->_processImage->fillAmount; }
    bool DonePlayed() { return Ring()->_doneAnimator->IsTriggerSet("Done"); }

    // Empty means that no work is going on and removes the component, which is different from work
    // with a progress of 0.
    std::optional<float> ScriptedProgress;
    bool FinishNow = false;

private:
    std::unique_ptr<ScopedStandIn> _interaction;
};

}  // namespace

TEST_F(KeyAndRing, TheKeyModelShowsFromTheFrameTheLastGoalIsDone) {
    ASSERT_NE(BootRound(), nullptr);
    // Set before StartRound, because the goals are made for the round from this count; the size
    // check below relies on it.
    Room1().PlayerInteractionObjectsCount = 2;
    StartRound(GameType::HIDE);
    RunCountdown();
    ASSERT_EQ(Stage(), GameStage::Game);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    const GameObject* key = player->GetComponent<SurvivorComponent>()->_keyView.Get();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(Shared().RoomProgressData.Goals.size(), 2u);
    auto goalEntity = [&](int i) {
        // A cast to a reference throws when the goal is of another type, so the test fails here
        // instead of marking a wrong entity.
        return dynamic_cast<InteractObjectRoomGoal&>(*Shared().RoomProgressData.Goals.at(i))
            .InteractObjectEntity.Id;
    };

    World().GetPool<FinishInteractionObject>().Add(goalEntity(0));
    Frame();
    EXPECT_FALSE(key->ActiveSelf()) << "one goal of two";
    World().GetPool<FinishInteractionObject>().Add(goalEntity(1));
    Frame();
    EXPECT_TRUE(key->ActiveSelf()) << "in the frame the last goal is done";
    Frame();
    EXPECT_TRUE(key->ActiveSelf());
}

TEST_F(KeyAndRing, TheRingFillsWithTheWorkShowsOnlyDuringItAndPlaysDoneInTheFinishingFrame) {
    ASSERT_NE(BootRound(), nullptr);
    StartRound(GameType::HIDE);
    RunCountdown();
    ASSERT_EQ(Stage(), GameStage::Game);
    Frame();
    EXPECT_FALSE(ViewShown()) << "no work yet";

    ScriptedProgress = 2.0f;
    Frame();
    EXPECT_TRUE(ViewShown());
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    ScriptedProgress = 4.0f;
    Frame();
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
    EXPECT_FALSE(DonePlayed());

    // The work ends and the finish event comes in the same frame, so the ring has to hide its view
    // and still start the animation.
    ScriptedProgress.reset();
    FinishNow = true;
    Frame();
    EXPECT_FALSE(ViewShown());
    EXPECT_TRUE(DonePlayed()) << "in the finishing frame";
}
