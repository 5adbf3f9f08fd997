/*
 * Tests how an Animator is read from JSON content, played after instantiation, and validated. The
 * fixture registers the content types and a receiver that counts attacks, and clears the content
 * cache after each test so that no template carries over to the next. One test follows a template
 * from its file to a playing copy; the other reads broken states and compares the full list of
 * error lines from Validate.
 */
#include "AnimatorTestSupport.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/reflect/Reflect.h"

using namespace engine;
using namespace engine::test;

namespace {

// A content-placed receiver: counts the attack events it is sent.
struct AttackCounter : Component, IAnimationEventReceiver {
    int Attacks = 0;
    bool OnAnimationEvent(std::string_view name) override {
        // Refusing other names leaves StartAttack without a taker, which produces the error line
        // expected at the end of the first test.
        if (name != "Attack") return false;
        ++Attacks;
        return true;
    }
};

class AnimatorContent : public AnimatorTest {
protected:
    void SetUp() override {
        RegisterContentTypes();
        // The string has to match the "$type" used in kZombie.
        RegisterComponent<AttackCounter, Component>("AttackCounter");
        AnimatorTest::SetUp();
    }
    void TearDown() override {
        AnimatorTest::TearDown();
        Content::ClearCache();
    }
    content_test::TempContent Files;
};

// Attack leaves out Loop and its second event leaves out Time, so the test can check that both
// fall back to their defaults.
constexpr const char* kZombie = R"({
    "name": "Zombie",
    "components": [
        {"$type": "Animator", "Speed": 2, "States": [
            {"Name": "Idle", "Length": 2, "Loop": true},
            {"Name": "Attack", "Length": 1, "Trigger": "Attack", "Next": "Idle",
             "Events": [{"Time": 0.5, "Function": "Attack"}, {"Function": "StartAttack"}]}
        ]},
        {"$type": "AttackCounter"}
    ]})";

TEST_F(AnimatorContent, AnAnimatorReadsItsStatesFromContentAndPlaysThem) {
    Files.Write("Units/Zombie.json", kZombie);
    // Starts capturing before the load, to show that the load itself logs nothing; the same
    // capture is read again at the end.
    LogCapture log;
    ObjRef<GameObject> tmpl = Content::LoadTemplate("Units/Zombie");
    ASSERT_TRUE(tmpl);
    EXPECT_TRUE(log.Lines().empty());
    const Animator* read = tmpl->GetComponent<Animator>();
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->Speed, 2.0f);
    ASSERT_EQ(read->States.size(), 2u);
    const AnimatorState& idle = read->States[0];
    EXPECT_EQ(idle.Name, "Idle");
    EXPECT_FLOAT_EQ(idle.Length, 2.0f);
    EXPECT_TRUE(idle.Loop);
    EXPECT_TRUE(idle.Trigger.empty());
    EXPECT_TRUE(idle.Events.empty());
    const AnimatorState& attack = read->States[1];
    EXPECT_FALSE(attack.Loop);
    EXPECT_EQ(attack.Trigger, "Attack");
    EXPECT_EQ(attack.Next, "Idle");
    ASSERT_EQ(attack.Events.size(), 2u);
    EXPECT_FLOAT_EQ(attack.Events[0].Time, 0.5f);
    EXPECT_EQ(attack.Events[0].Function, "Attack");
    EXPECT_FLOAT_EQ(attack.Events[1].Time, 0.0f);  // a missing field keeps its default
    EXPECT_EQ(attack.Events[1].Function, "StartAttack");
    // Validation passes although nothing takes StartAttack: a missing receiver shows only when the
    // event is sent.
    EXPECT_TRUE(read->Validate("Units/Zombie"));

    // The copy plays: the trigger enters the attack, whose event reaches the counter a quarter
    // second later at speed 2, and the attack hands back to Idle half a second in.
    GameObject* zombie = Instantiate(tmpl.Get());
    Animator* anim = zombie->GetComponent<Animator>();
    auto* counter = zombie->GetComponent<AttackCounter>();
    anim->SetTrigger("Attack");
    // At speed 2 a 1/64 s frame advances the state by 1/32 s, so 15 frames reach 0.46875 s, just
    // short of the event at 0.5 s. The next frame reaches it.
    Frame(15);
    EXPECT_EQ(anim->CurrentStateName(), "Attack");
    EXPECT_EQ(counter->Attacks, 0);
    Frame();
    EXPECT_EQ(counter->Attacks, 1);
    // Now 32 frames make 1 s, the length of Attack, so Next leads to Idle in this last frame.
    Frame(16);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(counter->Attacks, 1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Animator on 'Zombie(Clone)': no receiver for the animation event 'StartAttack'"});
}

TEST_F(AnimatorContent, ValidationNamesEveryProblemOfTheStates) {
    ReadContext ctx{"Units/Broken.json"};
    // Reads straight into the fixture's animator, without a file. Reading accepts the faulty
    // values; reporting them is left to Validate.
    ASSERT_TRUE(ReadJson(R"({"States": [
        {"Name": "Idle", "Length": 0, "Loop": true},
        {"Name": "Idle", "Next": "Nowhere", "Events": [{"Time": 1.5, "Function": "Late"}, {"Time": 0.5}]},
        {"Length": 1, "Events": [{"Time": -1, "Function": "Early"}]},
        {"Name": "Fine", "Length": 1, "Next": "Idle", "Events": [{"Time": 1, "Function": "End"}]}
    ]})",
                         *Anim, ctx));
    LogCapture log;
    EXPECT_FALSE(Anim->Validate("Units/Broken"));
    // Lines follow the order of the states, with a state's own faults before those of its events.
    // The state Fine adds none, which shows that an event exactly at the clip's end is accepted.
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{
                                              "Units/Broken: States[0] loops but has no Length",
                                              "Units/Broken: States[1] repeats the name 'Idle'",
                                              "Units/Broken: States[1] Next names no state: 'Nowhere'",
                                              "Units/Broken: States[1].Events[0] Time lies outside the clip",
                                              "Units/Broken: States[1].Events[1] has no Function",
                                              "Units/Broken: States[2] has no Name",
                                              "Units/Broken: States[2].Events[0] Time lies outside the clip",
                                          }));
    // Dropping the later states removes the repeated name and the dangling Next with them, so Idle
    // needs only a length to pass.
    Anim->States.resize(1);
    Anim->States[0].Length = 1.0f;
    log.Clear();
    EXPECT_TRUE(Anim->Validate("Units/Broken"));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
