// Animators whose numbers are extreme: an update does bounded work whatever Speed and Length are,
// and content that cannot be played (a Length or Speed that is not a number of seconds) is one
// error line and a state that stands still.
#include "AnimatorTestSupport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

using namespace engine;
using namespace engine::test;

namespace {

using AnimatorLimits = AnimatorTest;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An update plays 64 whole passes with their events, skips the rest of the passes it spans and
// plays the pass it lands in up to where it lands.
TEST_F(AnimatorLimits, AHugeSpeedPlaysSixtyFourPassesAndSkipsTheRestInOneUpdate) {
    Anim->Speed = 1e30f;
    Anim->States = {State("Swing", 0.25f, true, {Ev(0.2f, "B"), Ev(0.1f, "A")})};
    Listen();
    const auto start = std::chrono::steady_clock::now();
    Frame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(H.size(), 128u);
    for (std::size_t i = 0; i < H.size(); ++i) EXPECT_EQ(H[i], i % 2 == 0 ? "1:A" : "1:B") << i;
    // 1e30/64 s of 0.25 s passes, counted in full although their events were skipped.
    EXPECT_NEAR(Anim->NormalizedTime(), 1e30f / 64 / 0.25f, 1e24f);
    Frame();
    EXPECT_EQ(H.size(), 256u);
    EXPECT_EQ(H.back(), "2:B");
}

TEST_F(AnimatorLimits, ATinyLengthPlaysSixtyFourPassesAndThePassItLandsIn) {
    Anim->States = {State("Buzz", 1e-30f, true, {Ev(0.0f, "Tick"), Ev(1e-30f, "Tock")})};
    Listen();
    Frame();
    // Each whole pass sends both; the landing pass sends the tick at its start only.
    EXPECT_EQ(std::count(H.begin(), H.end(), "1:Tick"), 65);
    EXPECT_EQ(std::count(H.begin(), H.end(), "1:Tock"), 64);
    ASSERT_EQ(H.size(), 129u);
    EXPECT_EQ(H.front(), "1:Tick");
    EXPECT_EQ(H[1], "1:Tock");
    EXPECT_EQ(H.back(), "1:Tick");
    EXPECT_NEAR(Anim->NormalizedTime(), (1.0f / 64) / 1e-30f, 1e24f);
}

TEST_F(AnimatorLimits, ARingOfStatesHandsOverSixtyFourTimesInOneUpdate) {
    AnimatorState ping = State("Ping", 0.25f, false, {Ev(0.1f, "Ping")});
    ping.Next = "Pong";
    AnimatorState pong = State("Pong", 0.25f, false, {Ev(0.1f, "Pong")});
    pong.Next = "Ping";
    Anim->Speed = 1e30f;
    Anim->States = {ping, pong};
    Listen();
    Frame();
    ASSERT_EQ(H.size(), 64u);
    EXPECT_EQ(std::count(H.begin(), H.end(), "1:Ping"), 32);
    EXPECT_EQ(Anim->CurrentStateName(), "Ping");  // entered by the 64th hand-over, the rest dropped
    EXPECT_FLOAT_EQ(Anim->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorLimits, ALengthOrSpeedThatIsNoNumberOfSecondsStandsStillWithOneLine) {
    struct Case {
        float Length;
        float Speed;
        std::string Line;
    };
    const Case cases[] = {
        {kNaN, 1.0f,
         "Animator on 'unit': state 'Bad' has a Length that is not a number of seconds; it stands still"},
        {kInf, 1.0f,
         "Animator on 'unit': state 'Bad' has a Length that is not a number of seconds; it stands still"},
        {-1.0f, 1.0f,
         "Animator on 'unit': state 'Bad' has a Length that is not a number of seconds; it stands still"},
        {1.0f, kInf, "Animator on 'unit': Speed is not a finite number; it stands still"},
        {1.0f, kNaN, "Animator on 'unit': Speed is not a finite number; it stands still"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.Length << " speed " << c.Speed);
        Object::DestroyImmediate(Unit);
        Unit = GameObject::Create("unit");
        Anim = Unit->AddComponent<Animator>();
        H.clear();
        Start = Time::FrameCount();
        Listen();
        Anim->Speed = c.Speed;
        Anim->States = {State("Bad", c.Length, true, {Ev(0.0f, "Start"), Ev(0.5f, "Mid")})};
        LogCapture log;
        Frame(8);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.Line});  // once, not each frame
        EXPECT_TRUE(H.empty());
        EXPECT_EQ(Anim->CurrentStateName(), "Bad");
        EXPECT_EQ(Anim->NormalizedTime(), 0.0f);
    }
}

TEST_F(AnimatorLimits, ValidationRefusesLengthsAndSpeedsThatCannotPlay) {
    struct Case {
        float Length;
        bool Loop;
        float Speed;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {0.0f, false, 1.0f, {"U: States[0] has a Length of 0 or less"}},
        {-2.0f, false, 1.0f, {"U: States[0] has a Length of 0 or less"}},
        {0.0f, true, 1.0f, {"U: States[0] loops but has no Length"}},
        {kNaN, true, 1.0f, {"U: States[0] has a Length that is not a finite number"}},
        {kInf, false, 1.0f, {"U: States[0] has a Length that is not a finite number"}},
        {1.0f, true, kInf, {"U: Speed is not a finite number"}},
        {1.0f, true, kNaN, {"U: Speed is not a finite number"}},
        {1e-30f, true, 1e30f, {}},  // extreme, but playable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.Length << " speed " << c.Speed);
        Anim->Speed = c.Speed;
        Anim->States = {State("S", c.Length, c.Loop)};
        LogCapture log;
        EXPECT_EQ(Anim->Validate("U"), c.Lines.empty());
        EXPECT_EQ(log.Texts(LogLevel::Error), c.Lines);
    }
    // An event whose time is no number lies outside every clip.
    Anim->Speed = 1.0f;
    Anim->States = {State("S", 1.0f, true, {Ev(kNaN, "Hit")})};
    LogCapture log;
    EXPECT_FALSE(Anim->Validate("U"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"U: States[0].Events[0] Time lies outside the clip"});
}

}  // namespace
