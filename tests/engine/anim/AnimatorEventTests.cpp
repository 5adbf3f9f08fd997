/*
 * Tests when an Animator sends its events and how its state time advances, in frames of 1/64 s.
 * The listener records each event as a frame number counted from Start, a colon and the name, so
 * one comparison checks timing, order and count together. The tests go from single events through
 * loops, hand-overs, speed and disabling to the question of which receivers hear an event. Frame
 * times are exact binary fractions, so a time such as 0.25 s falls exactly on a frame's end.
 */
#include "AnimatorTestSupport.h"

#include "engine/core/Log.h"

#include <algorithm>

using namespace engine;
using namespace engine::test;

namespace {

using AnimatorEvents = AnimatorTest;

TEST_F(AnimatorEvents, EachEventFiresOnceInTheFrameThatReachesItsTime) {
    struct Case {
        float Time;
        int Frame;  // 1/64 s frames: frame n ends at n/64 s
    };
    // An event due exactly at a frame's end fires in that frame, and one between two ends fires in
    // the later: 1.5/64 s goes to frame 2. The event at 1.0 shows that the clip's end counts as
    // reached.
    const Case cases[] = {{0.0f, 1},   {1.0f / 64, 1},           {1.5f / 64, 2},
                          {0.25f, 16}, {0.25f + 1.0f / 128, 17}, {1.0f, 64}};
    std::vector<AnimationEvent> events;
    Heard expected;
    for (const Case& c : cases) {
        events.push_back(Ev(c.Time, "At" + std::to_string(c.Frame)));
        expected.push_back(std::to_string(c.Frame) + ":At" + std::to_string(c.Frame));
    }
    Anim->States = {State("Once", 1.0f, false, events)};
    Listen();
    // Runs well past the clip's 64 frames, so an event that fired twice would show.
    Frame(100);
    EXPECT_EQ(H, expected);
    EXPECT_EQ(Anim->CurrentStateName(), "Once");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 1.0f);  // a state without a next one stays at its end
}

TEST_F(AnimatorEvents, NormalisedTimeFollowsTheState) {
    Anim->States = {State("Walk", 0.5f, true)};
    // No state is entered before the first frame, hence null and time 0.
    EXPECT_EQ(Anim->CurrentState(), nullptr);
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.0f);
    Frame(16);
    EXPECT_EQ(Anim->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.5f);
    Frame(56);  // 72 frames = 1.125 s = two passes and a quarter
    // The whole part counts finished passes and is not wrapped: 1.125 s / 0.5 s = 2.25.
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 2.25f);
}

TEST_F(AnimatorEvents, ALoopingStateFiresItsEventsAgainEachPass) {
    Anim->States = {State("Walk", 0.25f, true, {Ev(0.125f, "Mid"), Ev(0.0f, "Begin")})};
    Listen();
    Frame(40);
    // The end of one pass is the start of the next, so "Begin" comes in the frame that closes a pass.
    EXPECT_EQ(H, (Heard{"1:Begin", "8:Mid", "16:Begin", "24:Mid", "32:Begin", "40:Mid"}));
}

TEST_F(AnimatorEvents, ALargeFrameFiresEveryEventItPassesInOrder) {
    // Speed 40 makes one 1/64 s frame 0.625 s of animation.
    Anim->Speed = 40.0f;
    Anim->States = {State("Swing", 0.25f, true, {Ev(0.2f, "B"), Ev(0.1f, "A")})};
    Listen();
    Frame();
    // 0.625 s covers two whole passes of 0.25 s and 0.125 s of a third, which reaches A at 0.1 but
    // not B at 0.2.
    EXPECT_EQ(H, (Heard{"1:A", "1:B", "1:A", "1:B", "1:A"}));
    EXPECT_NEAR(Anim->NormalizedTime(), 2.5f, 1e-5f);

    // Through the end of a state into its next one, within the same frame.
    H.clear();
    AnimatorState attack = State("Attack", 0.25f, false, {Ev(0.2f, "EndAttack"), Ev(0.05f, "StartAttack")});
    attack.Next = "Idle";
    Anim->States = {attack, State("Idle", 1.0f, true, {Ev(0.0f, "Rest"), Ev(0.5f, "Blink")})};
    Anim->Play("Attack");
    Frame();
    // Attack uses up 0.25 s of the 0.625 s and leaves 0.375 s for Idle, enough for Rest at 0 but
    // not for Blink at 0.5.
    EXPECT_EQ(H, (Heard{"2:StartAttack", "2:EndAttack", "2:Rest"}));
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
    EXPECT_NEAR(Anim->NormalizedTime(), 0.375f, 1e-5f);
}

TEST_F(AnimatorEvents, EventsOfEqualTimeKeepTheirContentOrder) {
    Anim->States = {State("Hit", 1.0f, false, {Ev(0.5f, "Second"), Ev(0.25f, "First"), Ev(0.5f, "Third")})};
    Listen();
    Frame(32);
    // Second and Third share 0.5 s, which is frame 32, and keep their listed order even though
    // First stands between them in the list.
    EXPECT_EQ(H, (Heard{"16:First", "32:Second", "32:Third"}));
}

TEST_F(AnimatorEvents, SpeedAndTimeScaleSetHowFastTheStatePlays) {
    struct Case {
        float Speed, TimeScale;
        Heard Expected;
    };
    // Speed and time scale multiply: 0.25 s takes 16 frames at 1, 8 at speed 2 and 32 at time
    // scale 0.5. A speed of 0 or below, or a time scale of 0, sends nothing.
    const Case cases[] = {
        {1.0f, 1.0f, {"16:Hit"}}, {2.0f, 1.0f, {"8:Hit"}}, {1.0f, 0.5f, {"32:Hit"}},
        {0.0f, 1.0f, {}},         {-1.0f, 1.0f, {}},       {1.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << " time scale " << c.TimeScale);
        H.clear();
        Anim->Speed = c.Speed;
        Time::SetTimeScale(c.TimeScale);
        Anim->States = {State("Hit", 1.0f, false, {Ev(0.25f, "Hit")})};
        Anim->Play("Hit");
        // Each case counts its frames from 1 again.
        Start = Time::FrameCount();
        auto* listener = Listen();
        Frame(40);
        EXPECT_EQ(H, c.Expected);
        // Without this, the listeners of earlier cases would write to H as well.
        Object::DestroyImmediate(listener);
    }
    // The time scale is global and would otherwise leak into later tests.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorEvents, ADisabledAnimatorStandsStillAndGoesOnWhenEnabledAgain) {
    AnimatorState attack = State("Attack", 0.5f, false, {Ev(0.25f, "Hit")});
    attack.Trigger = "Attack";
    Anim->States = {State("Idle", 1.0f, true, {Ev(0.0f, "Rest")}), attack};
    Listen();
    Frame(8);
    Anim->SetEnabled(false);
    const float held = Anim->NormalizedTime();
    // A trigger set while the animator is disabled is kept and taken up once it is enabled again.
    Anim->SetTrigger("Attack");
    Frame(100);
    EXPECT_EQ(H, Heard{"1:Rest"});
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), held);
    EXPECT_EQ(Anim->CurrentStateName(), "Idle");
    EXPECT_TRUE(Anim->IsTriggerSet("Attack"));

    Anim->SetEnabled(true);
    Frame(16);
    // Frames 1 to 8 ran and 9 to 108 were held; Attack starts with frame 109 and reaches 0.25 s in
    // its 16th frame, 124.
    EXPECT_EQ(H, (Heard{"1:Rest", "124:Hit"}));
    EXPECT_EQ(Anim->CurrentStateName(), "Attack");
    EXPECT_FALSE(Anim->IsTriggerSet("Attack"));
}

TEST_F(AnimatorEvents, AnEventNobodyTakesIsOneLineForEachAnimatorAndName) {
    Anim->States = {State("Walk", 0.25f, true, {Ev(0.0f, "Footstep"), Ev(0.1f, "Attack"), Ev(0.2f, "Sway")})};
    // This listener takes Attack alone, so unit gets no line for it, while dog has no listener and
    // does.
    Listen({"Attack"});
    GameObject* other = GameObject::Create("dog");
    other->AddComponent<Animator>()->States = Anim->States;
    LogCapture log;
    // Frame 64 closes the fourth pass and so opens the fifth, which is why Footstep is heard 5
    // times.
    Frame(64);  // four passes
    // The lines follow event time, with unit before dog wherever both report the same event.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Animator on 'unit': no receiver for the animation event 'Footstep'",
                                        "Animator on 'dog': no receiver for the animation event 'Footstep'",
                                        "Animator on 'dog': no receiver for the animation event 'Attack'",
                                        "Animator on 'unit': no receiver for the animation event 'Sway'",
                                        "Animator on 'dog': no receiver for the animation event 'Sway'"}));
    // Still heard at every pass.
    EXPECT_EQ(
        std::count_if(H.begin(), H.end(), [](const std::string& e) { return e.ends_with(":Footstep"); }), 5);
}

TEST_F(AnimatorEvents, EveryReceiverOnTheObjectHearsTheEventAndNoOtherObjectDoes) {
    Anim->States = {State("Hit", 1.0f, false, {Ev(0.25f, "Hit")})};
    Heard second, elsewhere;
    Listen();
    Unit->AddComponent<Listener>(second, Start, std::set<std::string, std::less<>>{"Hit"})->SetEnabled(false);
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(Unit->GetTransform());
    // Would record something if events travelled down to child objects.
    child->AddComponent<Listener>(elsewhere, Start);
    LogCapture log;
    Frame(16);
    EXPECT_EQ(H, Heard{"16:Hit"});
    EXPECT_EQ(second, Heard{"16:Hit"});  // enabled or not
    EXPECT_TRUE(elsewhere.empty());
    EXPECT_TRUE(log.Lines().empty());  // one taker is enough
}

}  // namespace
