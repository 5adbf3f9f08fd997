#include "ReflectTestTypes.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace reflect_test;

namespace {

class JsonReadProblems : public ::testing::Test {
protected:
    void SetUp() override { RegisterReflectTestTypes(); }
};

TEST_F(JsonReadProblems, MissingFieldsKeepTheirValues) {
    Everything fresh;
    std::string defaults = WriteJson(fresh);
    Everything e;
    LogCapture capture;
    ASSERT_TRUE(ReadJson("{}", e, "empty.json"));
    EXPECT_EQ(WriteJson(e), defaults);

    e.I32 = 5;
    e.Nested.Hp = 9;
    e.MaybeInt = 3;
    e.Numbers = {1, 2};
    ASSERT_TRUE(ReadJson(R"({"S":"set","Nested":{"Speed":4}})", e, "partial.json"));
    EXPECT_EQ(e.S, "set");
    EXPECT_EQ(e.I32, 5);
    EXPECT_EQ(e.Nested.Hp, 9);  // nested records are read in place
    EXPECT_EQ(e.Nested.Speed, 4.0f);
    EXPECT_EQ(e.MaybeInt, 3);
    EXPECT_EQ(e.Numbers, (std::vector<int>{1, 2}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(JsonReadProblems, UnknownFieldsAreIgnoredSilently) {
    GameSettings s;
    LogCapture capture;
    ASSERT_TRUE(ReadJson(R"({"$type":"GameSettings","Nope":1,"Weapons":[{"Id":"a","Extra":[1,{}]}]})", s));
    ASSERT_EQ(s.Weapons.size(), 1u);
    EXPECT_EQ(s.Weapons[0].Id, "a");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(JsonReadProblems, WrongTypeIsOneWarningNamingFileAndPath) {
    GameSettings s;
    LogCapture capture;
    ReadContext ctx{"GameSettings.json"};
    ASSERT_TRUE(ReadJson(
        R"({"Title":"T","Weapons":[{"Id":"a"},{"Id":"b"},{"Id":"c","AmmoCount":"many","Spread":2}]})", s,
        ctx));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            R"(GameSettings.json: field "Weapons[2].AmmoCount" expects a number)"));
    EXPECT_EQ(ctx.Warnings, 1);
    EXPECT_EQ(ctx.Errors, 0);
    ASSERT_EQ(s.Weapons.size(), 3u);
    EXPECT_EQ(s.Weapons[2].Id, "c");
    EXPECT_EQ(s.Weapons[2].AmmoCount, 30);
    EXPECT_EQ(s.Weapons[2].Spread, 2.0f);
    EXPECT_EQ(s.Title, "T");
}

TEST_F(JsonReadProblems, EachBadFieldGivesItsOwnLine) {
    struct Case {
        const char* Json;
        LogLevel Level;
        const char* Line;
    };
    const Case cases[] = {
        {R"({"Flag":1})", LogLevel::Warning, R"(t.json: field "Flag" expects true or false)"},
        {R"({"I32":2.5})", LogLevel::Warning, R"(t.json: field "I32" expects an integer)"},
        {R"({"I32":3000000000})", LogLevel::Warning, R"(t.json: field "I32" is out of range for int32)"},
        {R"({"I32":-2147483649})", LogLevel::Warning, R"(t.json: field "I32" is out of range for int32)"},
        {R"({"U32":-1})", LogLevel::Warning, R"(t.json: field "U32" is out of range for uint32)"},
        {R"({"I64":9223372036854775808})", LogLevel::Warning,
         R"(t.json: field "I64" is out of range for int64)"},
        {R"({"U64":1e30})", LogLevel::Warning, R"(t.json: field "U64" is out of range for uint64)"},
        {R"({"S":false})", LogLevel::Warning, R"(t.json: field "S" expects a string)"},
        {R"({"F":"x"})", LogLevel::Warning, R"(t.json: field "F" expects a number)"},
        {R"({"F":1e39})", LogLevel::Warning, R"(t.json: field "F" is out of range for float)"},
        {R"({"D":[]})", LogLevel::Warning, R"(t.json: field "D" expects a number)"},
        {R"({"Mode":"Laser"})", LogLevel::Warning,
         R"(t.json: field "Mode" has no value named "Laser" in FireMode)"},
        {R"({"Mode":9})", LogLevel::Warning, R"(t.json: field "Mode" has no value 9 in FireMode)"},
        {R"({"Mode":true})", LogLevel::Warning, R"(t.json: field "Mode" expects a name or a number)"},
        {R"({"Mode":"burst"})", LogLevel::Warning,
         R"(t.json: field "Mode" has no value named "burst" in FireMode)"},
        {R"({"V3":[1,2]})", LogLevel::Warning,
         R"(t.json: field "V3" expects an object or an array of 3 numbers)"},
        {R"({"V3":{"x":"a"}})", LogLevel::Warning, R"(t.json: field "V3.x" expects a number)"},
        {R"({"Nested":[]})", LogLevel::Warning, R"(t.json: field "Nested" expects an object)"},
        {R"({"Nested":{"Hp":"x"}})", LogLevel::Warning, R"(t.json: field "Nested.Hp" expects a number)"},
        {R"({"StatsList":[{"Hp":1},5]})", LogLevel::Warning,
         R"(t.json: field "StatsList[1]" expects an object)"},
        {R"({"Numbers":{}})", LogLevel::Warning, R"(t.json: field "Numbers" expects an array)"},
        {R"({"Scores":{"a":"x"}})", LogLevel::Warning, R"(t.json: field "Scores["a"]" expects a number)"},
        {R"({"ByLevel":{"abc":{}}})", LogLevel::Warning,
         R"(t.json: field "ByLevel" has a key "abc" that is not an integer)"},
        {R"({"ByLevel":{"2":{"Speed":"x"}}})", LogLevel::Warning,
         R"(t.json: field "ByLevel["2"].Speed" expects a number)"},
        {R"({"MaybeInt":"x"})", LogLevel::Warning, R"(t.json: field "MaybeInt" expects a number)"},
        {R"({"Main":5})", LogLevel::Warning, R"(t.json: field "Main" expects an object or null)"},
        {R"({"Conditions":[{"$type":"Condition_Xor"}]})", LogLevel::Error,
         R"(t.json: field "Conditions[0]" names unknown type "Condition_Xor")"},
        {R"({"Main":{"$type":"Gadget"}})", LogLevel::Error,
         R"(t.json: field "Main" names type "Gadget", which is not a Condition)"},
        {R"({"Main":{"$type":"Condition"}})", LogLevel::Error,
         R"(t.json: field "Main" names type "Condition", which cannot be made)"},
        {R"({"Main":{"Negate":true}})", LogLevel::Error,
         R"(t.json: field "Main" needs "$type" (a kind of Condition))"},
        {R"({"Main":{"$type":3}})", LogLevel::Error,
         R"(t.json: field "Main" has a "$type" that is not a string)"},
        {R"({"Conditions":[{"$type":"Condition_Or","Any":[{"$type":"Condition_Count","Count":[]}]}]})",
         LogLevel::Warning, R"(t.json: field "Conditions[0].Any[0].Count" expects a number)"},
    };
    for (const Case& c : cases) {
        Everything e;
        LogCapture capture;
        ReadContext ctx{"t.json"};
        EXPECT_TRUE(ReadJson(c.Json, e, ctx)) << c.Json;
        ASSERT_EQ(capture.Lines().size(), 1u) << c.Json;
        EXPECT_EQ(capture.Lines()[0].Level, c.Level) << c.Json;
        EXPECT_EQ(capture.Lines()[0].Text, c.Line);
        EXPECT_EQ(c.Level == LogLevel::Error ? ctx.Errors : ctx.Warnings, 1) << c.Json;
    }
}

TEST_F(JsonReadProblems, BadValuesLeaveNeutralResults) {
    Everything e;
    e.Main = std::make_unique<Condition_True>();
    LogCapture capture;
    ASSERT_TRUE(ReadJson(R"({"I32":7.0,"U32":-1,"F":"x","Mode":9,"MaybeInt":"x","StatsList":[{"Hp":1},5],
                            "Conditions":[{"$type":"Condition_Xor"},{"$type":"Condition_True"}],
                            "Main":{"$type":"Nope"},"ByLevel":{"abc":{},"4":{"Hp":4}}})",
                         e));
    EXPECT_EQ(e.I32, 7);  // a whole number written as a float is still an integer
    EXPECT_EQ(e.U32, 7u);
    EXPECT_EQ(e.F, 0.25f);
    EXPECT_EQ(e.Mode, FireMode::Single);
    EXPECT_FALSE(e.MaybeInt.has_value());
    ASSERT_EQ(e.StatsList.size(), 2u);
    EXPECT_EQ(e.StatsList[0].Hp, 1);
    EXPECT_EQ(e.StatsList[1].Hp, 100);
    ASSERT_EQ(e.Conditions.size(), 2u);
    EXPECT_EQ(e.Conditions[0], nullptr);
    EXPECT_NE(e.Conditions[1], nullptr);
    EXPECT_EQ(e.Main, nullptr);
    ASSERT_EQ(e.ByLevel.size(), 1u);
    EXPECT_EQ(e.ByLevel.at(4).Hp, 4);
    EXPECT_EQ(capture.Lines().size(), 8u);
}

TEST_F(JsonReadProblems, NullEmptiesOptionalsAndPointersAndKeepsFloats) {
    Everything e;
    e.MaybeInt = 1;
    e.MaybeStats = Stats{};
    e.Main = std::make_unique<Condition_True>();
    e.F = 3.0f;
    LogCapture capture;
    ASSERT_TRUE(ReadJson(R"({"MaybeInt":null,"MaybeStats":null,"Main":null,"F":null,"MaybeStats":null})", e));
    EXPECT_FALSE(e.MaybeInt.has_value());
    EXPECT_FALSE(e.MaybeStats.has_value());
    EXPECT_EQ(e.Main, nullptr);
    EXPECT_EQ(e.F, 3.0f);
    EXPECT_TRUE(capture.Lines().empty());

    ASSERT_TRUE(ReadJson(R"({"S":null})", e));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(field "S" expects a string)"));
}

TEST_F(JsonReadProblems, MalformedJsonIsOneErrorAndLeavesTheRecordUntouched) {
    struct Case {
        const char* Text;
        const char* Line;
    };
    const Case cases[] = {
        {"{\n  \"Title\": \"x\",\n}\n",
         "GameSettings.json: malformed JSON at line 3, column 1: syntax error while parsing object key - "
         "unexpected '}'; expected string literal"},
        {"",
         "GameSettings.json: malformed JSON at line 1, column 1: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {R"({"Title" "x"})",
         "GameSettings.json: malformed JSON at line 1, column 12: syntax error while parsing "
         "object separator - unexpected string literal; expected ':'"},
    };
    for (const Case& c : cases) {
        GameSettings s;
        s.Version = 4;
        LogCapture capture;
        ReadContext ctx{"GameSettings.json"};
        EXPECT_FALSE(ReadJson(c.Text, s, ctx));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.Line)) << capture.Lines()[0].Text;
        EXPECT_EQ(ctx.Errors, 1);
        EXPECT_EQ(s.Title, "Sandbox");
        EXPECT_EQ(s.Version, 4);
    }
}

TEST_F(JsonReadProblems, ATopLevelOfTheWrongKindFailsTheRead) {
    GameSettings s;
    LogCapture capture;
    ReadContext ctx{"GameSettings.json"};
    EXPECT_FALSE(ReadJson("[1,2]", s, ctx));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "GameSettings.json: expects an object"));
    EXPECT_EQ(ctx.Errors, 1);

    std::unique_ptr<Condition> condition;
    EXPECT_FALSE(ReadJson(R"({"$type":"Condition_Xor"})", condition, "c.json"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, R"(c.json: names unknown type "Condition_Xor")"));
    EXPECT_EQ(condition, nullptr);
}

TEST_F(JsonReadProblems, MessagesWithoutAFileNameStartWithTheField) {
    Weapon w;
    LogCapture capture;
    ASSERT_TRUE(ReadJson(R"({"AmmoCount":"x"})", w));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(field "AmmoCount" expects a number)"));
}

}  // namespace
