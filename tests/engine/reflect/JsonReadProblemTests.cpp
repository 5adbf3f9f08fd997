/*
 * Pins down what a reader does with JSON that is incomplete, mistyped, out of range or malformed.
 * Problems inside a document are logged with file and field path, counted in the ReadContext, and
 * the read goes on and returns true. Text that can't be parsed, a top level that can't be read and
 * a library exception outside a leaf fail the whole read with one error. LogCapture collects the
 * lines, so the tests compare exact wording as well as the values left behind. Types are
 * registered in SetUp, before each test.
 */
#include "ReflectTestTypes.h"

#include "engine/core/Log.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace reflect_test;

namespace read_problem_test {

// A leaf whose codec converts without checking first, as a careless codec would.
struct Code {
    int Value = 0;
};
ENGINE_CUSTOM_LEAF(Code);

struct Lock {
    Code Pin;
    // Comes after Pin in Visit, so its value shows whether reading went on past a failed leaf.
    int Tries = 3;
    template <class V>
    void Visit(V& v) {
        v("Pin", Pin);
        v("Tries", Tries);
    }
};

// A record whose own Visit converts a value of the JSON library unchecked.
struct Careless {
    int Seen = 0;
    template <class V>
    void Visit(V& v) {
        v("Seen", Seen);
        // Throws during a read, when Context() is set, and outside any codec, so the error can't
        // be tied to a field.
        if (v.Context()) Seen += nlohmann::json("text").get<int>();
    }
};

}  // namespace read_problem_test

namespace {

using read_problem_test::Careless;
using read_problem_test::Lock;

class JsonReadProblems : public ::testing::Test {
protected:
    void SetUp() override { RegisterReflectTestTypes(); }
};

TEST_F(JsonReadProblems, MissingFieldsKeepTheirValues) {
    Everything fresh;
    // The JSON of an untouched record serves as the reference, which compares all declared fields
    // at once.
    std::string defaults = WriteJson(fresh);
    Everything e;
    LogCapture capture;
    ASSERT_TRUE(ReadJson("{}", e, "empty.json"));
    EXPECT_EQ(WriteJson(e), defaults);

    e.I32 = 5;
    e.Nested.Hp = 9;
    e.MaybeInt = 3;
    e.Numbers = {1, 2};
    // Only S and Nested.Speed are present. Nested.Hp keeps its 9 because the existing record is
    // filled in, not replaced by a new one.
    ASSERT_TRUE(ReadJson(R"({"S":"set","Nested":{"Speed":4}})", e, "partial.json"));
    EXPECT_EQ(e.S, "set");
    EXPECT_EQ(e.I32, 5);
    EXPECT_EQ(e.Nested.Hp, 9);  // nested records are read in place
    EXPECT_EQ(e.Nested.Speed, 4.0f);
    EXPECT_EQ(e.MaybeInt, 3);
    EXPECT_EQ(e.Numbers, (std::vector<int>{1, 2}));
    // One capture spans both reads, so neither may log anything for an absent field.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(JsonReadProblems, UnknownFieldsAreIgnoredSilently) {
    GameSettings s;
    LogCapture capture;
    // Unknown names are skipped at the top level and inside an element, whatever their value: a
    // number, or an array holding an object. A "$type" on a plain record is no problem either.
    ASSERT_TRUE(ReadJson(R"({"$type":"GameSettings","Nope":1,"Weapons":[{"Id":"a","Extra":[1,{}]}]})", s));
    ASSERT_EQ(s.Weapons.size(), 1u);
    EXPECT_EQ(s.Weapons[0].Id, "a");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(JsonReadProblems, WrongTypeIsOneWarningNamingFileAndPath) {
    GameSettings s;
    LogCapture capture;
    ReadContext ctx{"GameSettings.json"};
    // The bad field sits between two good ones in the third weapon: Id and Spread are still read,
    // and AmmoCount keeps its default of 30.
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
    // Several numbers stand just past a limit: -2147483649 is one below the int32 minimum, and
    // 9223372036854775808 one above the int64 maximum. The cases at Error level all concern
    // "$type", where no object can be made; the other bad values are warnings. Paths use [0] for
    // array elements and ["a"] for map entries, also when the map's key is an integer, as in
    // ByLevel["2"]. A key that can't be converted is reported on the map itself.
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
        // Even the cases at Error level return true: a bad nested field doesn't fail the whole
        // read.
        EXPECT_TRUE(ReadJson(c.Json, e, ctx)) << c.Json;
        // Fatal on purpose, since the next checks index the first line, which doesn't exist if
        // nothing was logged.
        ASSERT_EQ(capture.Lines().size(), 1u) << c.Json;
        EXPECT_EQ(capture.Lines()[0].Level, c.Level) << c.Json;
        EXPECT_EQ(capture.Lines()[0].Text, c.Line);
        // The context counts by severity, so the counter to check follows the level of the case.
        EXPECT_EQ(c.Level == LogLevel::Error ? ctx.Errors : ctx.Warnings, 1) << c.Json;
    }
}

TEST_F(JsonReadProblems, BadValuesLeaveNeutralResults) {
    Everything e;
    // Set beforehand so that the null expected below can't be just the initial state.
    e.Main = std::make_unique<Condition_True>();
    LogCapture capture;
    ASSERT_TRUE(ReadJson(R"({"I32":7.0,"U32":-1,"F":"x","Mode":9,"MaybeInt":"x","StatsList":[{"Hp":1},5],
                            "Conditions":[{"$type":"Condition_Xor"},{"$type":"Condition_True"}],
                            "Main":{"$type":"Nope"},"ByLevel":{"abc":{},"4":{"Hp":4}}})",
                         e));
    EXPECT_EQ(e.I32, 7);  // a whole number written as a float is still an integer
    // A scalar that can't be read keeps the value it had; here that is the start value 7.
    EXPECT_EQ(e.U32, 7u);
    EXPECT_EQ(e.F, 0.25f);
    EXPECT_EQ(e.Mode, FireMode::Single);
    EXPECT_FALSE(e.MaybeInt.has_value());
    // The element 5 is not an object, but it still takes a slot, filled with a default Stats whose
    // Hp is 100.
    ASSERT_EQ(e.StatsList.size(), 2u);
    EXPECT_EQ(e.StatsList[0].Hp, 1);
    EXPECT_EQ(e.StatsList[1].Hp, 100);
    ASSERT_EQ(e.Conditions.size(), 2u);
    // An unknown type leaves null in its slot, and the valid condition after it stays at index 1.
    EXPECT_EQ(e.Conditions[0], nullptr);
    EXPECT_NE(e.Conditions[1], nullptr);
    // Naming an unknown type clears the previous object rather than keeping it.
    EXPECT_EQ(e.Main, nullptr);
    // The entry under "abc" is dropped, because its key has no integer form; the entry under 4 is
    // kept.
    ASSERT_EQ(e.ByLevel.size(), 1u);
    EXPECT_EQ(e.ByLevel.at(4).Hp, 4);
    // One line each for U32, F, Mode, MaybeInt, StatsList[1], Conditions[0], Main and the key
    // "abc". I32 logs nothing, as 7.0 is accepted.
    EXPECT_EQ(capture.Lines().size(), 8u);
}

TEST_F(JsonReadProblems, NullEmptiesOptionalsAndPointersAndKeepsFloats) {
    Everything e;
    e.MaybeInt = 1;
    e.MaybeStats = Stats{};
    e.Main = std::make_unique<Condition_True>();
    e.F = 3.0f;
    LogCapture capture;
    // Null means "empty" for an optional or a pointer. A float has no empty state, so it keeps its
    // 3.0, also without a message.
    ASSERT_TRUE(ReadJson(R"({"MaybeInt":null,"MaybeStats":null,"Main":null,"F":null,"MaybeStats":null})", e));
    EXPECT_FALSE(e.MaybeInt.has_value());
    EXPECT_FALSE(e.MaybeStats.has_value());
    EXPECT_EQ(e.Main, nullptr);
    EXPECT_EQ(e.F, 3.0f);
    EXPECT_TRUE(capture.Lines().empty());

    // A string is stricter than a float: null counts as a wrong type and gives a warning. The
    // silence check above has to come before this read.
    ASSERT_TRUE(ReadJson(R"({"S":null})", e));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(field "S" expects a string)"));
}

TEST_F(JsonReadProblems, MalformedJsonIsOneErrorAndLeavesTheRecordUntouched) {
    struct Case {
        const char* Text;
        const char* Line;
    };
    // Line and column count from 1 and point at where the parser stopped. In the last text the
    // string "x" covers columns 10 to 12, and the message names 12, the end of the unexpected
    // token.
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
        // The first text holds a valid Title before the mistake, yet it isn't applied: the whole
        // text must parse before any field is set.
        EXPECT_EQ(s.Title, "Sandbox");
        EXPECT_EQ(s.Version, 4);
    }
}

TEST_F(JsonReadProblems, ATopLevelOfTheWrongKindFailsTheRead) {
    GameSettings s;
    LogCapture capture;
    ReadContext ctx{"GameSettings.json"};
    // At the top level there is no field to skip, so a wrong kind is an error and returns false,
    // where a nested one would be a warning. The message has no field part, because the path is
    // empty.
    EXPECT_FALSE(ReadJson("[1,2]", s, ctx));
    EXPECT_TRUE(capture.Has(LogLevel::Error, "GameSettings.json: expects an object"));
    EXPECT_EQ(ctx.Errors, 1);

    std::unique_ptr<Condition> condition;
    // The same holds for a pointer read as the root: an unknown type returns false and leaves it
    // null.
    EXPECT_FALSE(ReadJson(R"({"$type":"Condition_Xor"})", condition, "c.json"));
    EXPECT_TRUE(capture.Has(LogLevel::Error, R"(c.json: names unknown type "Condition_Xor")"));
    EXPECT_EQ(condition, nullptr);
}

TEST_F(JsonReadProblems, MessagesWithoutAFileNameStartWithTheField) {
    Weapon w;
    LogCapture capture;
    // Without a context or file name the "file: " prefix is left out altogether, not printed
    // empty.
    ASSERT_TRUE(ReadJson(R"({"AmmoCount":"x"})", w));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, R"(field "AmmoCount" expects a number)"));
}

TEST_F(JsonReadProblems, NumbersBeyondADoubleFailTheReadWithOneErrorWhereverTheyStand) {
    // The JSON library throws these as out-of-range errors rather than parse errors.
    const char* texts[] = {
        R"({"I32":1e400})",           R"({"D":-1e400})",
        R"({"Nested":{"Hp":1e400}})", R"({"Numbers":[1,2,1e400]})",
        R"({"Scores":{"a":1e400}})",  R"({"StatsList":[{"Hp":1},{"Speed":1E+999}]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Everything e;
        e.I32 = 12;
        LogCapture capture;
        ReadContext ctx{"t.json"};
        // Starts as true so that a call that throws before assigning it also fails the check for
        // false.
        bool read = true;
        EXPECT_NO_THROW(read = ReadJson(text, e, ctx));
        EXPECT_FALSE(read);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].Level, LogLevel::Error);
        // rfind with position 0 can match only at the start, which makes this a prefix test; the
        // rest of the message depends on the number in each text.
        EXPECT_EQ(capture.Lines()[0].Text.rfind("t.json: unreadable JSON: number overflow parsing '", 0), 0u)
            << capture.Lines()[0].Text;
        EXPECT_EQ(ctx.Errors, 1);
        EXPECT_EQ(e.I32, 12);
        // The array 1, 2, 1e400 leaves nothing behind, not even its two good elements.
        EXPECT_TRUE(e.Numbers.empty());
    }
}

TEST_F(JsonReadProblems, ValuesBeyondTheirFieldsTypeAreOneWarningAndKeepTheValue) {
    struct Case {
        const char* Json;
        const char* Line;
    };
    // These numbers all fit a double, so parsing succeeds and the field's own range decides.
    // 99999999999999999999 is above the uint64 maximum of 18446744073709551615, and the JSON
    // library then holds it as a floating-point value. 4294967296 is 2^32, one above the uint32
    // maximum. -1e3 is a whole number, so it is reported as out of range, not as a non-integer. An
    // enum's number is read as int64 first, which is why the Mode message names that type.
    const Case cases[] = {
        {R"({"I32":1e10})", R"(t.json: field "I32" is out of range for int32)"},
        {R"({"I32":99999999999999999999})", R"(t.json: field "I32" is out of range for int32)"},
        {R"({"I64":99999999999999999999})", R"(t.json: field "I64" is out of range for int64)"},
        {R"({"U64":99999999999999999999})", R"(t.json: field "U64" is out of range for uint64)"},
        {R"({"U64":-1})", R"(t.json: field "U64" is out of range for uint64)"},
        {R"({"U32":4294967296})", R"(t.json: field "U32" is out of range for uint32)"},
        {R"({"U32":-1e3})", R"(t.json: field "U32" is out of range for uint32)"},
        {R"({"I32":-1e300})", R"(t.json: field "I32" is out of range for int32)"},
        {R"({"F":-3.5e38})", R"(t.json: field "F" is out of range for float)"},
        {R"({"Mode":99999999999999999999})", R"(t.json: field "Mode" is out of range for int64)"},
        {R"({"Nested":{"Hp":1e10}})", R"(t.json: field "Nested.Hp" is out of range for int32)"},
        {R"({"Numbers":[1,99999999999999999999]})",
         R"(t.json: field "Numbers[1]" is out of range for int32)"},
        {R"({"Scores":{"a":-3000000000}})", R"(t.json: field "Scores["a"]" is out of range for int32)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        Everything e;
        LogCapture capture;
        ReadContext ctx{"t.json"};
        EXPECT_TRUE(ReadJson(c.Json, e, ctx));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Warning, c.Line)) << capture.Lines()[0].Text;
        EXPECT_EQ(ctx.Warnings, 1);
        EXPECT_EQ(ctx.Errors, 0);
        // Top-level and nested fields keep their values; a container holds the elements read,
        // with a start value where one did not fit.
        Everything expected;
        // For the array 1, 99999999999999999999 the second element is kept as 0, giving {1, 0};
        // Scores likewise keeps the key "a" with 0. The other cases must equal an untouched
        // record.
        if (std::string(c.Json).find("Numbers") != std::string::npos) expected.Numbers = {1, 0};
        if (std::string(c.Json).find("Scores") != std::string::npos) expected.Scores = {{"a", 0}};
        EXPECT_EQ(WriteJson(e), WriteJson(expected));
    }
}

TEST_F(JsonReadProblems, ALibraryErrorWhileConvertingIsAProblemOfItsFieldOrFailsTheRead) {
    RegisterCustomLeafCodec<read_problem_test::Code>(
        "Code",
        [](const nlohmann::json& j, read_problem_test::Code& code, CustomLeafReader&) {
            // get<int> throws the library's type error on a string such as "1234"; it doesn't
            // convert text to a number. The throw comes before the assignment, so Value stays 0.
            code.Value = j.get<int>();
        },
        [](const read_problem_test::Code& code, nlohmann::ordered_json& out, const WriteOptions&) {
            out = code.Value;
        });
    {
        Lock lock;
        LogCapture capture;
        ReadContext ctx{"t.json"};
        // The reader catches the exception around the leaf and turns it into a warning on Pin, so
        // the read as a whole still succeeds.
        EXPECT_TRUE(ReadJson(R"({"Pin":"1234","Tries":5})", lock, ctx));
        EXPECT_EQ(capture.Texts(LogLevel::Warning),
                  std::vector<std::string>{
                      R"(t.json: field "Pin" cannot be read: type must be number, but is string)"});
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(lock.Pin.Value, 0);
        EXPECT_EQ(lock.Tries, 5);  // the fields after it are still read
    }
    {
        Careless careless;
        LogCapture capture;
        ReadContext ctx{"t.json"};
        bool read = true;
        // Here the exception comes from the record's own Visit, with no leaf around it. The reader
        // must still not let it escape: it becomes one error without a field, and the read returns
        // false.
        EXPECT_NO_THROW(read = ReadJson(R"({"Seen":2})", careless, ctx));
        EXPECT_FALSE(read);
        EXPECT_EQ(capture.Texts(LogLevel::Error),
                  std::vector<std::string>{"t.json: unreadable JSON: type must be number, but is string"});
        EXPECT_EQ(ctx.Errors, 1);
    }
    {
        // The same through a value parsed elsewhere.
        Careless careless;
        LogCapture capture;
        ReadContext ctx{"v.json"};
        // ReadJsonValue gets a finished value and parses nothing, so its own handling has to cover
        // exceptions thrown while fields are visited.
        EXPECT_FALSE(ReadJsonValue(nlohmann::json::parse(R"({"Seen":2})"), careless, ctx));
        EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    }
}

}  // namespace
