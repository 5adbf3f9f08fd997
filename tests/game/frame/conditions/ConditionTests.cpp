// Authored conditions: list order and short-circuiting of the combinators, their log texts, the
// scene test and their polymorphic content form.
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneTestSupport.h"
#include "game/frame/FrameTypes.h"
#include "game/frame/conditions/Condition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// A condition with a fixed answer that writes its name into a log each time it is asked.
class Probe : public Condition {
public:
    // Keeps the address of the caller's log, so that vector must outlive the probe.
    Probe(std::vector<std::string>& asked, std::string name, bool done)
        : _asked(&asked), _name(std::move(name)), _done(done) {}
    bool IsDone() const override {
        _asked->push_back(_name);
        return _done;
    }
    // Always valid and silent, so an error in the validation test can only come from the condition
    // around the probe.
    bool Validate(const std::string&, Mode) override { return true; }

private:
    std::vector<std::string>* _asked;
    std::string _name;
    bool _done;
};

// "t" and "f" make probes named by their position: "t0", "f1", ...; "-" is a missing entry.
std::vector<std::unique_ptr<Condition>> List(std::vector<std::string>& asked, const std::string& spec) {
    std::vector<std::unique_ptr<Condition>> list;
    // The index counts missing entries too: "ft" gives "f0" and "t1", while "-t" gives a null
    // entry followed by "t1".
    for (size_t i = 0; i < spec.size(); ++i) {
        if (spec[i] == '-')
            list.push_back(nullptr);
        else
            list.push_back(std::make_unique<Probe>(asked, spec[i] + std::to_string(i), spec[i] == 't'));
    }
    return list;
}

// Puts the polymorphic pointer into a named field, so that a bad condition is read as a member of
// a record and not as the root value.
struct ConditionHolder {
    std::unique_ptr<Condition> c;
    template <class V>
    void Visit(V& v) {
        v("c", c);
    }
};

class Conditions : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Has to run before content is read, because content picks its conditions by type name.
        RegisterFrameTypes();
    }
};

}  // namespace

TEST(Condition, CombinatorsAskInListOrderAndStopAtTheAnswer) {
    // List is a spec for the helper of that name; OrAsked and AndAsked hold the probes that must
    // be asked, in order, before the combinator settles.
    struct Case {
        std::string List;
        bool Or;
        std::vector<std::string> OrAsked;
        bool And;
        std::vector<std::string> AndAsked;
    };
    // With an empty list Or is false and And is true. In the row "ft", Or asks f0, goes on to t1
    // and stops there with true, while And stops at f0 with false. In "-t", Or steps over the
    // missing entry, but And ends on it without asking t1.
    const std::vector<Case> cases{
        {"", false, {}, true, {}},
        {"t", true, {"t0"}, true, {"t0"}},
        {"f", false, {"f0"}, false, {"f0"}},
        {"tf", true, {"t0"}, false, {"t0", "f1"}},
        {"ft", true, {"f0", "t1"}, false, {"f0"}},
        {"fft", true, {"f0", "f1", "t2"}, false, {"f0"}},
        {"ttf", true, {"t0"}, false, {"t0", "t1", "f2"}},
        {"ttt", true, {"t0"}, true, {"t0", "t1", "t2"}},
        {"fff", false, {"f0", "f1", "f2"}, false, {"f0"}},
        // A missing entry counts as not done.
        {"-t", true, {"t1"}, false, {}},
        {"t-", true, {"t0"}, false, {"t0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        Condition_Or any(List(asked, c.List));
        EXPECT_EQ(any.IsDone(), c.Or) << c.List;
        EXPECT_EQ(asked, c.OrAsked) << "Or " << c.List;
        // Both combinators write into the same log, so it is emptied between them. Each gets a
        // newly built list because the list owns its probes and is handed over.
        asked.clear();
        Condition_And all(List(asked, c.List));
        EXPECT_EQ(all.IsDone(), c.And) << c.List;
        EXPECT_EQ(asked, c.AndAsked) << "And " << c.List;
    }
}

TEST(Condition, NotNegatesAndComplainsOnEveryAskWithoutAnInnerCondition) {
    std::vector<std::string> asked;
    EXPECT_FALSE(Condition_Not(std::make_unique<Probe>(asked, "t", true)).IsDone());
    EXPECT_TRUE(Condition_Not(std::make_unique<Probe>(asked, "f", false)).IsDone());
    EXPECT_EQ(asked, (std::vector<std::string>{"t", "f"}));

    // A missing inner condition is not treated as "not done" and negated, which would give true:
    // the answer is false, with one error for each ask.
    Condition_Not empty;
    LogCapture capture;
    EXPECT_FALSE(empty.IsDone());
    EXPECT_FALSE(empty.IsDone());
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"condition is null", "condition is null"}));
}

TEST(Condition, ValidationNamesTheFirstMissingPart) {
    std::vector<std::string> asked;
    struct Case {
        std::unique_ptr<Condition> Value;
        std::vector<std::string> Errors;
    };
    // Filled by push_back because a unique_ptr cannot be copied out of an initializer list.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<Condition_Or>(List(asked, "tf")), {}});
    // Two entries are missing but only one line is expected, since the check stops at the first.
    cases.push_back({std::make_unique<Condition_Or>(List(asked, "t--")), {"Shop/Offer; Condition is null"}});
    cases.push_back({std::make_unique<Condition_And>(List(asked, "-t")), {"Shop/Offer; Condition is null"}});
    // An empty list is valid, whereas a Not without its inner condition is an error.
    cases.push_back({std::make_unique<Condition_And>(), {}});
    cases.push_back({std::make_unique<Condition_Not>(), {"Shop/Offer; _condition is null"}});
    // Nested conditions are not looked into.
    cases.push_back({std::make_unique<Condition_Not>(std::make_unique<Condition_Not>()), {}});
    cases.push_back({std::make_unique<Condition_IsScene>(""), {"Shop/Offer; sceneName is empty"}});
    cases.push_back({std::make_unique<Condition_IsScene>("Lobby"), {}});
    for (Case& c : cases) {
        // Both modes must give the same result. Each pass has its own capture, so the error is
        // expected again in the second mode.
        for (auto mode : {IValidate::Mode::Prefab, IValidate::Mode::Scene}) {
            LogCapture capture;
            EXPECT_EQ(c.Value->Validate("Shop/Offer", mode), c.Errors.empty());
            EXPECT_EQ(capture.Texts(LogLevel::Error), c.Errors);
        }
    }
    EXPECT_TRUE(asked.empty());  // validating asks nothing
}

TEST_F(Conditions, IsSceneComparesTheActiveSceneNameExactly) {
    Condition_IsScene lobby("Lobby");
    EXPECT_FALSE(lobby.IsDone());  // no scene yet
    BootEmpty("Lobby");
    struct Case {
        const char* Name;
        bool Done;
    };
    // There is no trimming and no folding of case, and an empty name does not match a scene that
    // has a name.
    for (Case c :
         std::vector<Case>{{"Lobby", true}, {"lobby", false}, {"Lobby ", false}, {"", false}, {"Map", false}})
        EXPECT_EQ(Condition_IsScene(c.Name).IsDone(), c.Done) << c.Name;
    Source->Add("Map", nullptr);
    SceneManager::LoadScene("Map");
    Frame();
    // This condition was made before either scene was active, so its answer must come from the
    // scene active at the time of asking and not from a stored result.
    EXPECT_FALSE(lobby.IsDone());
    EXPECT_TRUE(Condition_IsScene("Map").IsDone());
}

TEST_F(Conditions, ReadFromContentByTheirTypeNames) {
    BootEmpty("Lobby");
    // Traced with "Lobby" active: the first entry is true; the Not turns a false "Map" test into
    // true; the Or gets false from "Map" and then true from the empty And. All three hold, so the
    // whole is true.
    const char* text = R"({
        "$type": "Condition_And",
        "_conditions": [
            {"$type": "Condition_IsScene", "sceneName": "Lobby"},
            {"$type": "Condition_Not", "_condition": {"$type": "Condition_IsScene", "sceneName": "Map"}},
            {"$type": "Condition_Or", "_conditions": [
                {"$type": "Condition_IsScene", "sceneName": "Map"},
                {"$type": "Condition_And"}
            ]}
        ]
    })";
    std::unique_ptr<Condition> condition;
    ASSERT_TRUE(ReadJson(text, condition, "Contents/Crate.json"));
    ASSERT_NE(dynamic_cast<Condition_And*>(condition.get()), nullptr);
    EXPECT_TRUE(condition->IsDone());
    // The static_cast relies on the kind asserted two lines above.
    EXPECT_EQ(static_cast<Condition_And&>(*condition).Conditions().size(), 3u);

    // Written back with its kinds, and read again into the same answer.
    const std::string written = WriteJson(condition);
    std::unique_ptr<Condition> again;
    ASSERT_TRUE(ReadJson(written, again, "again"));
    // Writing the second object must give the same text, so nothing is lost or reordered on the
    // way through.
    EXPECT_EQ(WriteJson(again), written);
    EXPECT_NE(written.find(R"("$type":"Condition_Not")"), std::string::npos);

    // A deep copy answers on its own.
    Condition_Not copy;
    Condition_Not source(std::make_unique<Condition_IsScene>("Lobby"));
    CopyFields(source, copy);
    // This check matters for the last one: a Not without an inner condition also answers false, so
    // a failed copy would otherwise look right.
    ASSERT_NE(copy.Inner(), nullptr);
    EXPECT_NE(copy.Inner().get(), source.Inner().get());
    // The copied inner test is true in the active "Lobby", and the Not makes it false.
    EXPECT_FALSE(copy.IsDone());
}

TEST_F(Conditions, BadContentIsOneLineAndNoCondition) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    // The first text names a kind that does not exist; the second gives no kind at all.
    const std::vector<Case> cases{
        {R"({"c": {"$type": "Condition_Maybe"}})", "names unknown type \"Condition_Maybe\""},
        {R"({"c": {"sceneName": "Lobby"}})", "needs \"$type\""},
    };
    for (const Case& c : cases) {
        ConditionHolder holder;
        LogCapture capture;
        // The outcome is judged by the holder and the log; the return value is not looked at.
        ReadJson(c.Text, holder, "Contents/Crate.json");
        EXPECT_EQ(holder.c, nullptr) << c.Text;
        // Must stop the test on failure, because the messages below index the first line.
        ASSERT_EQ(capture.Lines().size(), 1u) << c.Text;
        EXPECT_TRUE(capture.HasContaining(LogLevel::Error, c.Error)) << capture.Lines()[0].Text;
        EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "Contents/Crate.json")) << capture.Lines()[0].Text;
    }
}
