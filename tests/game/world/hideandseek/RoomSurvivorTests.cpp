// The AI survivors' visiting order and targets, their walk animation speed, the name labels, and
// the chapter questions on the saved results.
#include "../../SystemsTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/AnimatorComponent.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/Helper.h"
#include "game/world/hideandseek/HideAndSeekHelper.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/hideandseek/NicknameComponent.h"
#include "game/world/hideandseek/SetNicknameSystem.h"
#include "game/world/hideandseek/SurvivorComponent.h"
#include "game/world/hideandseek/SurvivorMoveSpeedFix.h"
#include "game/world/hideandseek/SurvivorTargetSystem.h"
#include "game/world/interaction/InteractionObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// SurvivorTargetSystem is the one system added here, so a target seen in these tests comes from it
// and not from battle or movement code.
class SurvivorTargets : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        Helper::SeedShuffle(3);
        // The system is added before Init, so that it is initialised together with the rest.
        Systems->Add<SurvivorTargetSystem>();
        Systems->Init();
    }
    // A registered interaction object; `goal` makes it one of the survivor player's.
    InteractionObject* Object(const std::string& name, bool goal) {
        auto* object = GameObject::Create(name)->AddComponent<InteractionObject>();
        // Registering comes first because it gives the object its entity, and the tag below is
        // added to that entity.
        EcsFactory::RegisterInEcs(object->GetGameObject(), World());
        if (goal) World().GetPool<PlayerInteractionObject>().Add(object->EcsEntity());
        return object;
    }
    // A registered computer survivor.
    SurvivorComponent* AISurvivor() {
        // The object is built bare, without a unit template, so the unit and AI brain components
        // are put on its entity by hand to make it look like a computer survivor.
        auto* survivor = GameObject::Create("Survivor")->AddComponent<SurvivorComponent>();
        EcsFactory::RegisterInEcs(survivor->GetGameObject(), World());
        World().GetPool<Unit>().Add(survivor->EcsEntity());
        World().GetPool<ControlledByAIBrain>().Add(survivor->EcsEntity());
        return survivor;
    }
    bool HasTarget(const SurvivorComponent* survivor) {
        return World().GetPool<AttackTarget>().Has(survivor->EcsEntity());
    }
    // Call this after HasTarget has said yes, since it reads the component without checking. It
    // returns the bare entity id, which the tests compare with an object's EcsEntity.
    int TargetId(const SurvivorComponent* survivor) {
        return World().GetPool<AttackTarget>().Get(survivor->EcsEntity()).PackedEntity.Id;
    }
};

// No system is added: the speed is worked out by the SurvivorMoveSpeedFix component itself when
// the loop runs a frame.
class WalkSpeed : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        Systems->Init();
    }
};

class Nicknames : public GameSystemsTest {
protected:
    // The list is pasted in as JSON array text. Call this once per test and before the first Run,
    // because it writes the content the names come from and also adds the system.
    void WriteNicknames(const std::string& list) {
        Write("GameSettings.json",
              R"({"$type": "GameSettings", "HideAndSeekConfig": {"$asset": "HideAndSeekConfig"}})");
        Write("HideAndSeekConfig.json", R"({"$type": "HideAndSeekConfig", "Nicknames": )" + list + "}");
        Helper::SeedShuffle(11);
        Systems->Add<SetNicknameSystem>();
        Systems->Init();
    }
    // A registered label whose text starts as "?"; `withText` false leaves it without one.
    NicknameComponent* Label(const std::string& name, bool withText = true) {
        GameObject* object = GameObject::Create(name);
        auto* label = object->AddComponent<NicknameComponent>();
        // The text is attached before the object is registered, so the label is complete by the
        // time a system can find it. Without text, TextOf must not be called on the label.
        if (withText) {
            auto* text = object->AddComponent<Text>();
            text->SetText("?");
            label->_text = text;
        }
        EcsFactory::RegisterInEcs(object, World());
        return label;
    }
    // Reads the tag and not the text, because a label without text can be marked as named too.
    bool Named(const NicknameComponent* label) {
        return World().GetPool<WasSetNickname>().Has(label->EcsEntity());
    }
    static std::string TextOf(const NicknameComponent* label) { return label->_text->text; }
};

// The chapter is built in memory and the results go straight into the save, so no content files or
// scene are needed. The two are joined by the id "c1", which both helpers use.
class ChapterCompletion : public GameTest {
protected:
    HideAndSeekChapterConfig Chapter(const std::vector<std::string>& rooms) {
        HideAndSeekChapterConfig chapter;
        chapter.Id = "c1";
        for (const std::string& id : rooms) {
            RoomData room;
            room.Id = id;
            chapter.RoomDatas.push_back(room);
        }
        return chapter;
    }
    HideAndSeekChapterState& Saved() {
        return Facade::State().HideAndSeekState.GetOrCreateChapterState("c1");
    }
};

}  // namespace

TEST_F(SurvivorTargets, TheOrderLeavesOutThePlayersGoalsAndTheIndexWrapsRoundIt) {
    const InteractionObject* open[] = {Object("A", false), Object("B", false), Object("C", false)};
    const InteractionObject* goal = Object("Goal", true);
    SurvivorComponent* survivor = AISurvivor();
    // The index starts beyond the three open objects on purpose: 5 modulo 3 is 2, so the target
    // must be the third of the order.
    survivor->InteractIndex = 5;
    Systems->Run();

    // The size is asserted before the order is indexed below. Had the player's goal been taken in,
    // it would be 4 and the index would wrap elsewhere.
    ASSERT_EQ(survivor->InteractOrder.size(), 3u);
    std::set<const InteractionObject*> ordered;
    for (const auto& ref : survivor->InteractOrder) ordered.insert(ref.Get());
    // Compared as sets, because the order is shuffled and this test does not depend on which order
    // came out.
    EXPECT_EQ(ordered, (std::set<const InteractionObject*>(std::begin(open), std::end(open))));
    EXPECT_FALSE(ordered.count(goal));
    ASSERT_TRUE(HasTarget(survivor));
    EXPECT_EQ(TargetId(survivor), survivor->InteractOrder[2]->EcsEntity()) << "5 modulo 3";

    // The order is drawn once; the index alone moves the target on.
    const std::vector<ObjRef<InteractionObject>> first = survivor->InteractOrder;
    // 6 modulo 3 is 0, so the target goes back to the first object. If the order were drawn again
    // here, a survivor could visit one object twice and miss another.
    survivor->InteractIndex = 6;
    Systems->Run();
    EXPECT_EQ(survivor->InteractOrder, first);
    EXPECT_EQ(TargetId(survivor), first[0]->EcsEntity());
}

TEST_F(SurvivorTargets, ASurvivorWithNothingToVisitOrWhoseNextObjectWentGetsNoTarget) {
    struct Case {
        const char* Name;
        bool OnlyGoals;       // every object is one of the player's goals
        bool NextEntityGone;  // the next object of the order lost its entity
        bool NextObjectGone;  // ... and its scene object went too
        bool Died;
    };
    // NextObjectGone is used together with NextEntityGone, as the entity has to be deleted while
    // its object still exists to name it.
    const Case cases[] = {
        {"every object is a player goal", true, false, false, false},
        {"the next object's entity is gone", false, true, false, false},
        {"the next object is destroyed", false, true, true, false},
        {"a dead survivor", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<InteractionObject*> objects = {Object("A", c.OnlyGoals), Object("B", c.OnlyGoals)};
        SurvivorComponent* survivor = AISurvivor();
        if (c.Died) World().GetPool<SurvivorDied>().Add(survivor->EcsEntity());
        // The order is given by hand with the index at 1, so the next object is known to be B.
        // With a drawn order it could be A, which is still there, and the survivor would rightly
        // get a target.
        if (c.NextEntityGone) {
            survivor->InteractOrder = {objects[0], objects[1]};
            survivor->InteractIndex = 1;
            World().DelEntity(objects[1]->EcsEntity());
        }
        // The order keeps its reference to the destroyed object, which is the situation under
        // test. The raw pointer is dropped from the list so that the clean-up below does not touch
        // it.
        if (c.NextObjectGone) {
            Object::DestroyImmediate(objects[1]->GetGameObject());
            objects.pop_back();
        }
        Systems->Run();
        EXPECT_FALSE(HasTarget(survivor));
        // Being left with nothing to visit must give an empty order, not one filled with the
        // player's goals; the empty order also must not be used for a modulo.
        if (c.OnlyGoals) {
            EXPECT_TRUE(survivor->InteractOrder.empty());
        }
        // Objects left over from one case would be picked up by the next, so everything is removed
        // here. Entities go before their objects, because the entity is read from the component.
        // The validity check skips the object whose entity the case has already deleted.
        World().DelEntity(survivor->EcsEntity());
        Object::DestroyImmediate(survivor->GetGameObject());
        for (InteractionObject* object : objects) {
            if (EcsFactory::IsValid(object->PackedEcsEntity())) World().DelEntity(object->EcsEntity());
            Object::DestroyImmediate(object->GetGameObject());
        }
    }
}

TEST_F(WalkSpeed, MoveSpeedIsTheDistanceOverTheFrameTimeAndAZeroFrameChangesNothing) {
    struct Case {
        float SpeedMod;
        float Step;  // metres moved in one frame
        float MoveSpeed;
    };
    // A frame is 1/64 s, so 0.5 m is 32 m/s, and with a modifier of 1 it stays 32. In the second
    // case 0.25 m is 16 m/s, halved to 8. Standing still gives 0 whatever the modifier is.
    const Case cases[] = {{1.0f, 0.5f, 32.0f}, {0.5f, 0.25f, 8.0f}, {2.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SpeedMod);
        GameObject* survivor = GameObject::Create("Survivor");
        survivor->GetTransform()->SetPosition({1, 0, 1});
        auto* animator = survivor->AddComponent<Animator>();
        survivor->AddComponent<AnimatorComponent>();
        survivor->AddComponent<SurvivorMoveSpeedFix>()->speedMod = c.SpeedMod;
        // The first frame must take the present position as its starting point. Measured from the
        // origin, standing at (1, 0, 1) would look like a jump of about 1.4 m and a speed of about
        // 90.
        Frame();  // starts where it stands
        EXPECT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
        survivor->GetTransform()->SetPosition({1, 0, 1.0f + c.Step});
        Frame();
        EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), c.MoveSpeed);
        // The survivor does move here, so a speed worked out with a frame time of zero would be a
        // division by zero. The animator has to keep the value of the frame before.
        survivor->GetTransform()->SetPosition({1, 0, 3});
        Loop->RunFrame(0.0f);
        EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), c.MoveSpeed) << "a zero frame time";
        Object::DestroyImmediate(survivor);
    }
}

TEST_F(Nicknames, ThreeLabelsAndTwoNamesNameTwoNowAndTheThirdNextFrame) {
    WriteNicknames(R"(["Ann", "Bob"])");
    const NicknameComponent* labels[] = {Label("L1"), Label("L2"), Label("L3")};
    Systems->Run();
    // Which two labels get their names first depends on the shuffle, so the named ones are
    // collected and sorted instead of being expected by position.
    std::vector<std::string> first;
    for (const NicknameComponent* label : labels)
        if (Named(label)) first.push_back(TextOf(label));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Ann", "Bob"})) << "two different names in the first frame";
    // With two of the three labels named, exactly one is left, and it must still show its starting
    // text.
    const NicknameComponent* waiting = nullptr;
    for (const NicknameComponent* label : labels)
        if (!Named(label)) waiting = label;
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(TextOf(waiting), "?");

    // Both names are taken by now, so the list starts over and the third label repeats one of
    // them. Which one it is depends on the shuffle, hence the either-or check.
    Systems->Run();
    EXPECT_TRUE(Named(waiting));
    EXPECT_TRUE(TextOf(waiting) == "Ann" || TextOf(waiting) == "Bob") << TextOf(waiting);
    std::vector<std::string> after;
    for (const NicknameComponent* label : labels) after.push_back(TextOf(label));
    // A further run must leave the texts alone; without the tag, labels would change names from
    // frame to frame.
    Systems->Run();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(TextOf(labels[i]), after[i]) << "a named label keeps its name";
}

TEST_F(Nicknames, AnEmptyListNamesNone) {
    WriteNicknames("[]");
    const NicknameComponent* label = Label("L1");
    // Several runs show that an empty list is neither an error nor a state that names a label
    // later on.
    for (int i = 0; i < 3; ++i) Systems->Run();
    EXPECT_FALSE(Named(label));
    EXPECT_EQ(TextOf(label), "?");
}

TEST_F(Nicknames, ALabelWithoutTextIsOneErrorLineAndCountsAsNamed) {
    WriteNicknames(R"(["Ann", "Bob"])");
    const NicknameComponent* broken = Label("Broken", false);
    const NicknameComponent* fine = Label("Fine");
    // The broken label is marked as named even though nothing could be written to it. That keeps
    // the system from trying it again, so five runs give one error, and it does not stop the other
    // label from getting a name.
    LogCapture capture;
    for (int i = 0; i < 5; ++i) Systems->Run();
    EXPECT_TRUE(Named(broken));
    EXPECT_TRUE(Named(fine));
    EXPECT_NE(TextOf(fine), "?");
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u) << "one line, not one per frame";
}

TEST_F(Nicknames, TheContentCheckNamesALabelWithoutText) {
    WriteNicknames("[]");
    NicknameComponent* broken = Label("Broken", false);
    NicknameComponent* fine = Label("Fine");
    LogCapture capture;
    // The path passed in already ends with a colon, and the message is that path followed by the
    // reason. The error count below shows that the complete label adds no line.
    EXPECT_FALSE(broken->Validate("Survivor/Label:", IValidate::Mode::Prefab));
    EXPECT_TRUE(fine->Validate("Survivor/Label:", IValidate::Mode::Prefab));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "Survivor/Label: missing Text"));
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(ChapterCompletion, TheWalkStopsAtTheFirstRoomWithoutAWinHavingMadeTheStatesOnTheWay) {
    const HideAndSeekChapterConfig chapter = Chapter({"r1", "r2", "r3"});
    // r1 has a win, so the walk goes on to r2, finds none and stops there. Asking creates the
    // state of r2 as a side effect, while r3 is not reached and stays out of the save.
    Saved().GetOrCreateRoomState("r1").WasSurvivorWin = true;
    EXPECT_FALSE(HideAndSeekHelper::WasAllRoomsCompleted(chapter));
    EXPECT_EQ(Saved().RoomStates.Keys(), (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(ChapterCompletion, AWinInEitherRoleCompletesARoom) {
    struct Case {
        const char* Name;
        bool Monster, Survivor, Completed;
    };
    const Case cases[] = {
        {"monster only", true, false, true},
        {"survivor only", false, true, true},
        {"both", true, true, true},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The save is emptied for each case, so that the room states come from this case alone.
        Facade::State().HideAndSeekState = {};
        const HideAndSeekChapterConfig chapter = Chapter({"r1", "r2"});
        // Both rooms get the same flags, so the answer for the chapter is the answer for a single
        // room: one win in either role is enough, and the two roles need not both be won.
        for (const char* room : {"r1", "r2"}) {
            Saved().GetOrCreateRoomState(room).WasMonsterWin = c.Monster;
            Saved().GetOrCreateRoomState(room).WasSurvivorWin = c.Survivor;
        }
        EXPECT_EQ(HideAndSeekHelper::WasAllRoomsCompleted(chapter), c.Completed);
    }
    // With no rooms there is none without a win, so the answer is true even on an empty save.
    Facade::State().HideAndSeekState = {};
    EXPECT_TRUE(HideAndSeekHelper::WasAllRoomsCompleted(Chapter({}))) << "a chapter without rooms";
}
