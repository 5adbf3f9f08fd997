/*
 * Sends reflected test objects through WriteJson and ReadJson and checks the text, the values read
 * back and the logged warnings. MakeFull builds one Everything with edge values, which three tests
 * use to check the JSON forms, the key order and the full round trip. The other tests use small
 * objects to pin one rule at a time, such as float digits, enum forms or null handling. The
 * fixture registers the test types before each test, and a LogCapture has to exist before the call
 * whose messages it checks.
 */
#include "ReflectTestTypes.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using namespace engine;
using namespace reflect_test;

namespace {

class JsonRoundTrip : public ::testing::Test {
protected:
    // Runs before each test, so within one process the registration is repeated and has to
    // tolerate that.
    void SetUp() override { RegisterReflectTestTypes(); }
};

// The expected texts in EveryFieldKindWritesItsDocumentedForm are written by hand from these
// values, so a change here needs the same change there.
Everything MakeFull() {
    Everything e;
    e.Flag = true;
    e.I32 = std::numeric_limits<std::int32_t>::min();
    e.I64 = std::numeric_limits<std::int64_t>::max();
    e.U32 = std::numeric_limits<std::uint32_t>::max();
    // This value fits neither a signed 64-bit integer nor a double exactly, so it survives only if
    // the unsigned type is kept all the way.
    e.U64 = std::numeric_limits<std::uint64_t>::max();
    // F and D must both come out as 0.1. Widened to double first, 0.1f would print as
    // 0.10000000149011612, so the writer has to format it as a float.
    e.F = 0.1f;
    e.D = 0.1;
    e.S = "Grüße, 世界 🎮 \"quoted\"\n";
    e.Mode = FireMode::Auto;
    e.NamedMode = FireMode::Burst;
    e.Rare = Rarity::Epic;
    e.NumberedRare = Rarity::Rare;
    e.Plain = Unnamed::Two;
    e.V2 = {1.5f, -2.0f};
    e.V3 = {0.1f, 0.2f, 0.3f};
    e.V4 = {1, 2, 3, 4};
    // The constructor takes w first while the JSON starts with x. Only y is negative, so writing
    // w, x, y, z under the labels x, y, z, w would move the minus to z and be noticed.
    e.Q = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);  // w, x, y, z
    e.C = {0.25f, 0.5f, 0.75f, 1.0f};
    e.Nested = {7, 2.5f};
    e.StatsList = {{1, 0.5f}, {2, 0.75f}};
    e.Numbers = {3, 1, 4, 1, 5};
    auto count = std::make_shared<Condition_Count>();
    count->Count = 4;
    count->Tag = "enemies";
    // Count and Tag are left alone here; the expected text still holds them as 1 and "any", which
    // shows that default values are written too.
    auto atLeast = std::make_shared<Condition_AtLeast>();
    atLeast->Negate = true;
    atLeast->Margin = 0.125f;
    auto orCondition = std::make_shared<Condition_Or>();
    // The null entry checks that an empty pointer inside a list keeps its place as null instead of
    // being dropped.
    orCondition->Any = {std::make_shared<Condition_True>(), nullptr};
    e.Conditions = {count, atLeast, orCondition};
    e.Main = std::make_unique<Condition_True>();
    e.Main->Negate = true;
    e.Scores = {{"alpha", 1}, {"beta", -2}};
    // JSON keys are strings, so the integer keys -3 and 12 are written as "-3" and "12" and must
    // be turned back into integers on reading.
    e.ByLevel = {{-3, {30, 3.0f}}, {12, {120, 1.0f}}};
    e.MaybeInt = 42;
    e.MaybeStats.reset();
    return e;
}

TEST_F(JsonRoundTrip, EveryFieldKindWritesItsDocumentedForm) {
    nlohmann::ordered_json out = nlohmann::ordered_json::parse(WriteJson(MakeFull()));
    struct Case {
        const char* Field;
        const char* Json;
    };
    // The form of an enum is chosen per field, not only per type: Mode and NamedMode are both
    // FireMode, yet one is written as 2 and the other as "Burst". Rare and NumberedRare differ in
    // the same way.
    const Case cases[] = {
        {"Flag", "true"},
        {"I32", "-2147483648"},
        {"I64", "9223372036854775807"},
        {"U32", "4294967295"},
        {"U64", "18446744073709551615"},
        {"F", "0.1"},
        {"D", "0.1"},
        {"Mode", "2"},
        {"NamedMode", "\"Burst\""},
        {"Rare", "\"Epic\""},
        {"NumberedRare", "5"},
        {"Plain", "2"},
        {"V2", R"({"x":1.5,"y":-2.0})"},
        {"V3", R"({"x":0.1,"y":0.2,"z":0.3})"},
        {"V4", R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})"},
        {"Q", R"({"x":0.5,"y":-0.5,"z":0.5,"w":0.5})"},
        {"C", R"({"r":0.25,"g":0.5,"b":0.75,"a":1.0})"},
        {"Nested", R"({"Hp":7,"Speed":2.5})"},
        {"StatsList", R"([{"Hp":1,"Speed":0.5},{"Hp":2,"Speed":0.75}])"},
        {"Numbers", "[3,1,4,1,5]"},
        {"Main", R"({"$type":"Condition_True","Negate":true})"},
        {"Scores", R"({"alpha":1,"beta":-2})"},
        {"ByLevel", R"({"-3":{"Hp":30,"Speed":3.0},"12":{"Hp":120,"Speed":1.0}})"},
        {"MaybeInt", "42"},
        {"MaybeStats", "null"},
    };
    for (const Case& c : cases) {
        // This check must come first: operator[] on a non-const object inserts null for an absent
        // key, and an absent MaybeStats would then match its expected null.
        ASSERT_TRUE(out.contains(c.Field)) << c.Field;
        // Both sides are parsed, so this compares values and not their spelling;
        // FloatsUseTheirShortestRoundTripForm checks the written digits.
        EXPECT_EQ(out[c.Field], nlohmann::ordered_json::parse(c.Json)) << c.Field;
    }
    // Compared as text to fix the key order inside polymorphic entries: $type first, then the
    // shared Negate, then the fields of the concrete type.
    EXPECT_EQ(
        out["Conditions"].dump(),
        R"([{"$type":"Condition_Count","Negate":false,"Count":4,"Tag":"enemies"},)"
        R"({"$type":"Condition_AtLeast","Negate":true,"Count":1,"Tag":"any","Margin":0.125},)"
        R"({"$type":"Condition_Or","Negate":false,"Any":[{"$type":"Condition_True","Negate":false},null]}])");
}

TEST_F(JsonRoundTrip, FieldsKeepTheirDeclaredOrder) {
    std::string text = WriteJson(MakeFull());
    std::vector<std::string> keys;
    // Kept in a named variable because items() refers to the document, which has to outlive the
    // loop.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
    for (auto& [key, value] : parsed.items()) keys.push_back(key);
    std::vector<std::string> declared;
    for (const FieldInfo& f : TypeRegistry::Instance().Get<Everything>().Fields()) declared.push_back(f.Name);
    EXPECT_EQ(keys, declared);
    // The comparison above would still pass if the registry and the writer changed order together;
    // the two fixed names catch a reversal of both.
    EXPECT_EQ(keys.front(), "Flag");
    EXPECT_EQ(keys.back(), "MaybeStats");
}

TEST_F(JsonRoundTrip, ReadingWhatWasWrittenRestoresEveryField) {
    Everything source = MakeFull();
    std::string text = WriteJson(source);
    Everything copy;
    LogCapture capture;
    ReadContext ctx{"full.json"};
    ASSERT_TRUE(ReadJson(text, copy, ctx));
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(ctx.Warnings + ctx.Errors, 0);
    // Writing the copy again covers all written fields at once. The checks below look at the
    // values in memory, including concrete types and null entries.
    EXPECT_EQ(WriteJson(copy), text);

    EXPECT_EQ(copy.I64, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(copy.U64, std::numeric_limits<std::uint64_t>::max());
    // Exact equality is intended: a tolerant float comparison would hide a lost last digit.
    EXPECT_EQ(copy.F, 0.1f);
    EXPECT_EQ(copy.S, source.S);
    EXPECT_EQ(copy.NamedMode, FireMode::Burst);
    EXPECT_EQ(copy.Rare, Rarity::Epic);
    EXPECT_EQ(copy.Q.w, 0.5f);
    EXPECT_EQ(copy.Q.y, -0.5f);
    ASSERT_EQ(copy.Conditions.size(), 3u);
    // The cast succeeds only if the reader used $type to create the concrete class behind the base
    // pointer.
    auto* atLeast = dynamic_cast<Condition_AtLeast*>(copy.Conditions[1].get());
    ASSERT_NE(atLeast, nullptr);
    EXPECT_TRUE(atLeast->Negate);
    EXPECT_EQ(atLeast->Margin, 0.125f);
    auto* orCondition = dynamic_cast<Condition_Or*>(copy.Conditions[2].get());
    ASSERT_NE(orCondition, nullptr);
    ASSERT_EQ(orCondition->Any.size(), 2u);
    EXPECT_NE(dynamic_cast<Condition_True*>(orCondition->Any[0].get()), nullptr);
    EXPECT_EQ(orCondition->Any[1], nullptr);
    ASSERT_NE(copy.Main, nullptr);
    EXPECT_EQ(copy.Main->Kind(), 1);
    EXPECT_EQ(copy.ByLevel.at(-3).Hp, 30);
    EXPECT_EQ(copy.MaybeInt, 42);
    EXPECT_FALSE(copy.MaybeStats.has_value());
}

TEST_F(JsonRoundTrip, FloatsUseTheirShortestRoundTripForm) {
    struct Case {
        float Value;
        const char* Written;
    };
    // Each text is the shortest decimal that still parses to the same float. The smallest
    // subnormal is about 1.4e-45, yet 1e-45 is enough because no other float is nearer. Whole
    // numbers keep a ".0", as in 16777216.0.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {0.3f, "0.3"},
        {100.5f, "100.5"},
        {16777216.0f, "16777216.0"},
        {-0.0f, "-0.0"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const Case& c : cases) {
        Stats s;
        s.Speed = c.Value;
        std::string text = WriteJson(s);
        EXPECT_EQ(text, std::string(R"({"Hp":100,"Speed":)") + c.Written + "}") << c.Written;
        // A fresh Stats has Speed 1.5, which is not among the cases, so a value that was never
        // read would be noticed.
        Stats back;
        ASSERT_TRUE(ReadJson(text, back));
        // Bytes are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back.Speed, &c.Value, sizeof(float)), 0) << c.Written;
    }
}

TEST_F(JsonRoundTrip, ManyFloatsReadBackBitForBit) {
    // A spread of magnitudes and mantissas, including values next to powers of ten.
    std::vector<float> values;
    // The range starts below FLT_MIN, so subnormals are included, and ends at the largest power of
    // ten a float can hold.
    for (int e = -40; e <= 38; ++e) {
        float base = std::pow(10.0f, static_cast<float>(e));
        values.push_back(base);
        values.push_back(std::nextafter(base, 0.0f));
        values.push_back(std::nextafter(base, FLT_MAX) * 7.0f / 3.0f);
    }
    for (float f : values) {
        // At e = 38 the multiplication by 7 goes beyond FLT_MAX and can give infinity, which is
        // written as null and cannot read back as itself.
        if (!std::isfinite(f)) continue;
        Stats s;
        s.Speed = f;
        Stats back;
        ASSERT_TRUE(ReadJson(WriteJson(s), back));
        EXPECT_EQ(back.Speed, f) << WriteJson(s);
    }
}

TEST_F(JsonRoundTrip, SixtyFourBitIntegersStayExact) {
    // 2^53 + 1 is 9007199254740993, the first positive integer a double cannot hold; a detour
    // through double would turn it into 9007199254740992.
    const std::int64_t signedCases[] = {std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::max() - 1,
                                        std::numeric_limits<std::int64_t>::min(), (std::int64_t{1} << 53) + 1,
                                        -((std::int64_t{1} << 53) + 1)};
    for (std::int64_t value : signedCases) {
        Everything e;
        e.I64 = value;
        // Setting the top bit puts U64 at 2^63 or above, outside the signed range. For the maximum
        // minus 1 this gives 18446744073709551614.
        e.U64 = static_cast<std::uint64_t>(value) | (std::uint64_t{1} << 63);
        std::string text = WriteJson(e);
        // The comma in the searched text makes the number end there, so extra digits or a ".0"
        // would not match.
        EXPECT_NE(text.find("\"I64\":" + std::to_string(value) + ","), std::string::npos) << value;
        Everything back;
        ASSERT_TRUE(ReadJson(text, back));
        EXPECT_EQ(back.I64, value);
        EXPECT_EQ(back.U64, e.U64);
    }
}

TEST_F(JsonRoundTrip, UnicodeStringsAreWrittenAsUtf8) {
    Weapon w;
    w.Id = "Gewehr-ü 火 🔫";
    std::string text = WriteJson(w);
    EXPECT_NE(text.find("\"Gewehr-ü 火 🔫\""), std::string::npos) << text;
    Weapon back;
    ASSERT_TRUE(ReadJson(text, back));
    EXPECT_EQ(back.Id, w.Id);
    ASSERT_TRUE(ReadJson(R"({"Id":"\u00fc\ud83d\udd2b"})", back));
    EXPECT_EQ(back.Id, "ü🔫");
}

TEST_F(JsonRoundTrip, EnumsReadByNameOrByNumber) {
    struct Case {
        const char* Json;
        FireMode Mode;
        Rarity Rare;
    };
    // Reading accepts both forms whichever one the field writes: Mode is written as a number but
    // read from "Burst", and Rare is read from 10 as Epic. A whole number written as 1.0 counts as
    // well.
    const Case cases[] = {
        {R"({"Mode":"Burst","Rare":"Rare"})", FireMode::Burst, Rarity::Rare},
        {R"({"Mode":2,"Rare":10})", FireMode::Auto, Rarity::Epic},
        {R"({"Mode":1.0,"Rare":"Common"})", FireMode::Burst, Rarity::Common},
    };
    for (const Case& c : cases) {
        Everything e;
        LogCapture capture;
        ASSERT_TRUE(ReadJson(c.Json, e));
        EXPECT_EQ(e.Mode, c.Mode) << c.Json;
        EXPECT_EQ(e.Rare, c.Rare) << c.Json;
        EXPECT_TRUE(capture.Lines().empty()) << c.Json;
    }
}

TEST_F(JsonRoundTrip, VectorsAlsoReadFromArrays) {
    Everything e;
    // A quaternion array is in x, y, z, w order, so [0,0,1,0] sets z; taken in constructor order
    // it would set y.
    ASSERT_TRUE(ReadJson(R"({"V3":[1,2,3],"Q":[0,0,1,0],"C":[1,0,0,0.5],"V2":{"y":4}})", e));
    EXPECT_EQ(e.V3, glm::vec3(1, 2, 3));
    EXPECT_EQ(e.Q.z, 1.0f);
    EXPECT_EQ(e.Q.w, 0.0f);
    EXPECT_EQ(e.C, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(e.V2, glm::vec2(0, 4));  // a missing component keeps its value
}

TEST_F(JsonRoundTrip, NonFiniteFloatsAreWrittenAsNullAndReadAsDefaults) {
    Everything e;
    e.F = std::numeric_limits<float>::quiet_NaN();
    e.D = std::numeric_limits<double>::infinity();
    e.V3 = {1.0f, -std::numeric_limits<float>::infinity(), 2.0f};
    LogCapture capture;
    std::string text = WriteJson(e);
    EXPECT_NE(text.find(R"("F":null)"), std::string::npos);
    EXPECT_NE(text.find(R"("D":null)"), std::string::npos);
    // Only the bad component turns into null; its neighbours keep their values, and the warning
    // names the component by its path.
    EXPECT_NE(text.find(R"("V3":{"x":1.0,"y":null,"z":2.0})"), std::string::npos);
    EXPECT_TRUE(
        capture.Has(LogLevel::Warning, R"(JSON writer: field "F" is not a finite number; written as null)"));
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            R"(JSON writer: field "V3.y" is not a finite number; written as null)"));
    // Drops the writer's warnings, so the last check shows that reading null logs nothing.
    capture.Clear();
    Everything back;
    ASSERT_TRUE(ReadJson(text, back));
    // The null fields end up with the defaults of a fresh Everything: 0.25 for F, 0.5 for D and 0
    // for the y of V3.
    EXPECT_EQ(back.F, 0.25f);
    EXPECT_EQ(back.D, 0.5);
    EXPECT_EQ(back.V3, glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(JsonRoundTrip, IndentAndTypeTagOptions) {
    Stats s;
    EXPECT_EQ(WriteJson(s, 2), "{\n  \"Hp\": 100,\n  \"Speed\": 1.5\n}");
    WriteOptions typed;
    typed.WriteType = true;
    EXPECT_EQ(WriteJson(s, typed), R"({"$type":"Stats","Hp":100,"Speed":1.5})");
    Condition_Count count;
    // Written through a base reference, the object must still report its dynamic type and all
    // fields of that type.
    const Condition& asBase = count;
    EXPECT_EQ(WriteJson(asBase, typed),
              R"({"$type":"Condition_Count","Negate":false,"Count":1,"Tag":"any"})");
}

TEST_F(JsonRoundTrip, PolymorphicTopLevelReadsThroughAnOwningPointer) {
    std::unique_ptr<Condition> condition;
    // The pointer starts empty, so $type decides which class is created. Negate and Tag are not in
    // the text and keep their defaults, as the text written below shows.
    ASSERT_TRUE(ReadJson(R"({"$type":"Condition_AtLeast","Count":9,"Margin":2})", condition));
    auto* atLeast = dynamic_cast<Condition_AtLeast*>(condition.get());
    ASSERT_NE(atLeast, nullptr);
    EXPECT_EQ(atLeast->Count, 9);
    EXPECT_EQ(atLeast->Margin, 2.0f);
    EXPECT_EQ(WriteJson(condition),
              R"({"$type":"Condition_AtLeast","Negate":false,"Count":9,"Tag":"any","Margin":2.0})");
}

TEST_F(JsonRoundTrip, ReadingThroughABaseReferenceFillsTheDynamicType) {
    Condition_AtLeast atLeast;
    Condition& asBase = atLeast;
    // No $type is needed because the object already exists: its dynamic type supplies Count and
    // Margin, although the reference is to Condition.
    ASSERT_TRUE(ReadJson(R"({"Negate":true,"Count":5,"Margin":1.5})", asBase));
    EXPECT_TRUE(atLeast.Negate);
    EXPECT_EQ(atLeast.Count, 5);
    EXPECT_EQ(atLeast.Margin, 1.5f);
}

}  // namespace
