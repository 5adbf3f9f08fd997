#include "AnimatorTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>

using namespace engine;
using namespace engine::test;

namespace {

using AnimatorStates = AnimatorTest;

AnimatorState Attack() {
    AnimatorState attack = State("Attack", 0.25f, false, {Ev(0.125f, "Hit")});
    attack.Trigger = "Attack";
    attack.Next = "Idle";
    return attack;
}

TEST_F(AnimatorStates, TheFirstStatePlaysUnlessPlayChoseAnother) {
    Anim->States = {State("Idle", 1.0f, true), State("Run", 1.0f, true)};
    Frame();
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");

    Animator* other = GameObject::Create("other")->AddComponent<Animator>();
    other->States = Anim->States;
    other->Play("Run");
    Frame();
    EXPECT_EQ(other->CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(other->NormalizedTime(), 1.0f / 64);
}

TEST_F(AnimatorStates, ATriggerEntersTheStateThatNamesItAndIsConsumed) {
    Anim->States = {State("Idle", 1.0f, true), Attack()};
    Listen();
    Frame(4);
    Anim->SetTrigger("Attack");
    Anim->SetTrigger("Jump");  // no state names it: it stays set
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
    Frame();
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 1.0f / 16);  // entered at the start of frame 5
    EXPECT_FALSE(Anim->IsTriggerSet("Attack"));
    EXPECT_TRUE(Anim->IsTriggerSet("Jump"));
    Frame(7);
    EXPECT_EQ(H, Heard{"12:Hit"});

    // Set again while it plays, the trigger starts the state over.
    Frame(4);
    Anim->SetTrigger("Attack");
    Frame();
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 1.0f / 16);
    Frame(15);  // frames 18..32: the attack ends at frame 32 and hands over to Idle
    EXPECT_EQ(H, (Heard{"12:Hit", "24:Hit"}));
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorStates, ANonLoopingStateEndsIntoItsNextStateOrStaysAtItsEnd) {
    struct Case {
        std::string Next;
        std::string StateAfter;
        float TimeAfter;
        std::vector<std::string> Errors;
    };
    const Case cases[] = {
        {"Idle", "Idle", 0.25f, {}},
        {"", "Attack", 1.0f, {}},
        {"Nowhere", "Attack", 1.0f, {"Animator on 'unit': no state 'Nowhere'"}},
    };
    Listen({"Hit"});
    for (const Case& c : cases) {
        SCOPED_TRACE("next '" + c.Next + "'");
        AnimatorState attack = Attack();
        attack.Next = c.Next;
        Anim->States = {State("Idle", 1.0f, true), attack};
        Anim->Play("Attack");
        LogCapture log;
        Frame(16 + 16);  // the attack's quarter second, then a quarter more
        EXPECT_EQ(Anim->CurrentStateName(), c.StateAfter);
        EXPECT_FLOAT_EQ(Anim->NormalizedTime(), c.TimeAfter);
        EXPECT_EQ(log.Texts(LogLevel::Error), c.Errors);  // once, not every frame after the end
    }
}

TEST_F(AnimatorStates, StatesWithoutLengthTakeOneFrameEach) {
    AnimatorState flash = State("Flash", 0.0f, false, {Ev(0.0f, "Flash"), Ev(0.5f, "Late")});
    flash.Next = "Back";
    AnimatorState back = State("Back", 0.0f, false, {Ev(0.0f, "Back")});
    back.Next = "Flash";
    Anim->States = {flash, back};
    Listen();
    Frame(4);
    EXPECT_EQ(H, (Heard{"1:Flash", "1:Late", "2:Back", "3:Flash", "3:Late", "4:Back"}));
}

TEST_F(AnimatorStates, PlayEntersAStateAndAnUnknownNameChangesNothing) {
    Anim->States = {State("Idle", 1.0f, true), Attack()};
    Frame(8);
    Anim->Play("Attack");
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.0f);
    Frame(2);
    LogCapture log;
    Anim->Play("StandUp");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Animator on 'unit': no state 'StandUp'"});
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 2.0f / 16);
    EXPECT_NE(Anim->FindState("Attack"), nullptr);
    EXPECT_EQ(Anim->FindState("StandUp"), nullptr);
}

// The way game code maps event names onto its own operations.
class AttackEvents : public Component, public IAnimationEventReceiver {
public:
    int Starts = 0, Attacks = 0, Ends = 0;
    void StartAttack() { ++Starts; }
    void Attack() { ++Attacks; }
    void EndAttack() { ++Ends; }

    bool OnAnimationEvent(std::string_view name) override {
        static const std::map<std::string, void (AttackEvents::*)(), std::less<>> operations{
            {"StartAttack", &AttackEvents::StartAttack},
            {"Attack", &AttackEvents::Attack},
            {"EndAttack", &AttackEvents::EndAttack}};
        auto it = operations.find(name);
        if (it == operations.end()) return false;
        (this->*it->second)();
        return true;
    }
};

TEST_F(AnimatorStates, AReceiverMapsEventNamesToItsOperations) {
    AnimatorState swing = State("Swing", 0.5f, false,
                                {Ev(0.0625f, "StartAttack"), Ev(0.25f, "Attack"), Ev(0.4375f, "EndAttack")});
    swing.Trigger = "Attack";
    swing.Next = "Idle";
    Anim->States = {State("Idle", 1.0f, true), swing};
    auto* events = Unit->AddComponent<AttackEvents>();
    LogCapture log;
    Anim->SetTrigger("Attack");
    struct Step {
        int Frames;
        int Starts, Attacks, Ends;
    };
    const Step steps[] = {{3, 0, 0, 0}, {1, 1, 0, 0},  {11, 1, 0, 0},
                          {1, 1, 1, 0}, {12, 1, 1, 1}, {40, 1, 1, 1}};
    int frame = 0;
    for (const Step& s : steps) {
        Frame(s.Frames);
        frame += s.Frames;
        SCOPED_TRACE("after frame " + std::to_string(frame));
        EXPECT_EQ(events->Starts, s.Starts);
        EXPECT_EQ(events->Attacks, s.Attacks);
        EXPECT_EQ(events->Ends, s.Ends);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorStates, AReceiverMayChangeTheStateOrEndTheAnimatorMidFrame) {
    Anim->Speed = 64.0f;  // a second per frame
    Anim->States = {State("Combo", 1.0f, false, {Ev(0.25f, "One"), Ev(0.5f, "Two"), Ev(0.75f, "Three")}),
                    State("Recover", 1.0f, true, {Ev(0.5f, "Breathe")})};
    Listener* listener = Listen();

    // Play from an event: the rest of the old state's events do not fire; the new state runs from the next
    // frame.
    listener->Then = [&](std::string_view name) {
        if (name == "One") Anim->Play("Recover");
    };
    Frame();
    EXPECT_EQ(H, Heard{"1:One"});
    EXPECT_EQ(Anim->CurrentStateName(), "Recover");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.0f);

    // Switching the animator off holds it at that event; back on, it goes on from there.
    listener->Then = [&](std::string_view name) {
        if (name == "Two") Anim->SetEnabled(false);
    };
    Anim->Play("Combo");
    Frame();
    EXPECT_EQ(H, (Heard{"1:One", "2:One", "2:Two"}));
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.5f);
    listener->Then = nullptr;
    Anim->SetEnabled(true);
    Anim->Speed = 16.0f;  // a quarter second per frame
    Frame();
    EXPECT_EQ(H, (Heard{"1:One", "2:One", "2:Two", "3:Three"}));

    // Destroying the animator's object at once from an event ends the update safely.
    Anim->Speed = 64.0f;
    listener->Then = [&](std::string_view name) {
        if (name == "Breathe") Object::DestroyImmediate(Unit);
    };
    Anim->Play("Recover");
    ObjRef<Animator> gone(Anim);
    Frame(2);
    EXPECT_FALSE(gone);
    EXPECT_EQ(H.back(), "4:Breathe");
}

}  // namespace

// An update by a given time advances on that clock alone: with the time scale at 0 the
// animator's own update stands still while updates by the real frame time go on.
TEST_F(AnimatorStates, AnUpdateByAGivenTimeAdvancesOnThatClockAlone) {
    Anim->States = {State("Idle", 1.0f, false)};
    Anim->Speed = 2.0f;
    Frame();
    const float start = Anim->NormalizedTime();
    Time::SetTimeScale(0.0f);
    Frame(4);
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), start) << "the scaled frame time is 0";
    Anim->UpdateBy(0.125f);
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), start + 0.25f) << "Speed applies to the given time";
    Anim->UpdateBy(0.0f);
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), start + 0.25f);
    Time::SetTimeScale(1.0f);
}
