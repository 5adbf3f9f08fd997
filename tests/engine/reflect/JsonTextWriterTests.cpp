// The JSON text is written straight from the fields, yet must be exactly the text the JSON library
// dumps from the order-keeping tree of the same fields (ToJson): stored texts and dumps compare
// byte for byte with those written before.
#include "ReflectTestTypes.h"

#include "engine/core/Log.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using namespace reflect_test;

namespace text_writer_test {

// A leaf whose codec writes a nested value, to see it indented at the depth it is written at.
struct Link {
    // An empty Id makes the codec in SetUp write nothing, so the whole link becomes null.
    std::string Id;
    std::vector<int> Path;
};
// Link has no Visit method; its JSON form comes from the codec that SetUp registers for it.
ENGINE_CUSTOM_LEAF(Link);

// Puts links directly in a field and inside a list, next to a map whose lists may be empty, so
// codec output and empty containers appear at several depths.
struct Linked {
    Link First;
    std::vector<Link> More;
    std::map<std::string, std::vector<int>> Empties;
    // The names given here become the JSON keys, and the order of the calls becomes their order in
    // the text.
    template <class V>
    void Visit(V& v) {
        v("First", First);
        v("More", More);
        v("Empties", Empties);
    }
};

}  // namespace text_writer_test

namespace {

using text_writer_test::Link;
using text_writer_test::Linked;
using ojson = nlohmann::ordered_json;

class JsonTextWriter : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReflectTestTypes();
        // The reading half does nothing because the tests here only write.
        RegisterCustomLeafCodec<Link>(
            "Link", [](const nlohmann::json&, Link&, CustomLeafReader&) {},
            [](const Link& link, ojson& out, const WriteOptions&) {
                if (link.Id.empty()) return;  // left null
                // The value arrives as null, and the first use of operator[] turns it into an
                // object.
                out["$link"] = link.Id;
                out["path"] = link.Path;
                // An empty object has its own layout rule: it stays {} even in indented text.
                out["none"] = ojson::object();
            });
        Log::SetConsoleEnabled(false);  // the non-finite cases warn once per writer
    }
    // The console switch is shared by the whole process, so it is turned back on for tests that
    // run later.
    void TearDown() override { Log::SetConsoleEnabled(true); }
};

// The library's dump of the tree: the text as every earlier build wrote it.
template <class T>
std::string TreeText(const T& value, const WriteOptions& options) {
    return ToJson(value, options).dump(options.Indent, ' ', false, ojson::error_handler_t::replace);
}

// Fill receives a default-built Everything and changes only what its case is about; the other
// fields keep their defaults.
struct Case {
    const char* Name;
    std::function<void(Everything&)> Fill;
};

std::vector<Case> Cases() {
    return {
        {"defaults", [](Everything&) {}},
        {"extremes",
         [](Everything& e) {
             e.Flag = true;
             e.I32 = std::numeric_limits<std::int32_t>::min();
             e.I64 = std::numeric_limits<std::int64_t>::min();
             e.U32 = std::numeric_limits<std::uint32_t>::max();
             e.U64 = std::numeric_limits<std::uint64_t>::max();
             e.F = FLT_MAX;
             e.D = -DBL_MAX;
             e.V2 = {FLT_MIN, -0.0f};
             // 16777217 is 2^24 + 1, which a float cannot hold, so the stored value is 16777216.
             // The literal 1e-45f becomes the smallest subnormal.
             e.V3 = {1e-45f, 3.0e38f, 16777217.0f};
             e.V4 = {0.1f, 1e7f, 1e-5f, 123456.789f};
             e.Numbers = {0, -1, std::numeric_limits<int>::max()};
         }},
        {"number forms",
         [](Everything& e) {
             // Around the points where the library switches between plain and exponent forms.
             e.D = 1e15;
             e.F = 1e-4f;
             e.V3 = {1e16f, 1e-5f, 100.0f};
             // Mixes a negative zero, a subnormal, a plain fraction and a large power of ten, so
             // sign and exponent handling are tested side by side.
             e.C = {-0.0f, 1e-40f, 2.5f, 1e21f};
             e.StatsList = {{1, 123456789012.0f}, {2, 0.000123f}};
         }},
        {"not finite",
         [](Everything& e) {
             e.F = std::numeric_limits<float>::quiet_NaN();
             e.D = std::numeric_limits<double>::infinity();
             e.V3 = {1.0f, -std::numeric_limits<float>::infinity(), 2.0f};
         }},
        {"strings",
         [](Everything& e) {
             // Control characters below 0x20 must be escaped in JSON, while 0x7f need not be. The
             // space after \x7f matters: without it the e of "end" would be read as another hex
             // digit.
             e.S = "Grüße, 世界 🎮 \"quoted\" back\\slash\n\t\r\b\f \x01\x1f\x7f end";
             // Keys need the same escaping as values, and an empty key is valid too.
             e.Scores = {{"plain", 1}, {"with \"quote\"", 2}, {"tab\there", 3}, {"", 4}, {"ünï", 5}};
             auto count = std::make_shared<Condition_Count>();
             count->Tag = "line\nbreak";
             e.Conditions = {count};
         }},
        {"broken utf8",
         [](Everything& e) {
             // Bytes the library replaces rather than fail on: a lone continuation byte, a cut-off
             // sequence, an overlong form and a byte that never starts one.
             e.S = std::string("a\x80" "b\xe4\xb8" "c\xc0\xaf" "d\xff");
             // Broken bytes in a key must be replaced just as they are in a value.
             e.Scores = {{std::string("k\xfe"), 1}};
         }},
        {"containers",
         [](Everything& e) {
             e.Nested = {7, 2.5f};
             e.StatsList = {{1, 0.5f}, {2, 0.75f}};
             auto atLeast = std::make_shared<Condition_AtLeast>();
             atLeast->Negate = true;
             auto orCondition = std::make_shared<Condition_Or>();
             // The inner Condition_Or has an empty list, so an empty array is written several
             // levels deep, right after a null.
             orCondition->Any = {std::make_shared<Condition_True>(), nullptr,
                                 std::make_shared<Condition_Or>()};
             e.Conditions = {atLeast, nullptr, orCondition};
             e.Main = std::make_unique<Condition_True>();
             e.ByLevel = {{-3, {30, 3.0f}}, {12, {120, 1.0f}}};
             e.MaybeInt = 42;
             e.MaybeStats = Stats{1, 2.0f};
             e.Mode = FireMode::Auto;
             e.NamedMode = FireMode::Burst;
             e.Rare = Rarity::Epic;
             e.NumberedRare = Rarity::Rare;
             e.Plain = Unnamed::Two;
             e.Rare = static_cast<Rarity>(7);  // no name: written as a number
         }},
    };
}

std::vector<WriteOptions> Layouts() {
    std::vector<WriteOptions> layouts;
    // An indent of -1 gives one line, while 0 gives line breaks without leading spaces. With and
    // without the type tag this makes 4 x 2 = 8 layouts. The braces fill WriteOptions by position,
    // so its first two members must stay indent and type flag.
    for (int indent : {-1, 0, 2, 4})
        for (bool type : {false, true}) layouts.push_back(WriteOptions{indent, type});
    return layouts;
}

TEST_F(JsonTextWriter, WritesTheTextTheLibraryDumpsFromTheTree) {
    for (const Case& c : Cases()) {
        Everything e;
        c.Fill(e);
        for (const WriteOptions& options : Layouts()) {
            // Adds the case and layout to failure messages, since the same comparison runs for
            // each combination.
            SCOPED_TRACE(std::string(c.Name) + ", indent " + std::to_string(options.Indent) +
                         (options.WriteType ? ", with type" : ""));
            EXPECT_EQ(WriteJson(e, options), TreeText(e, options));
        }
    }
}

TEST_F(JsonTextWriter, ContainersAndLeavesAtTheTopLevelAndCodecValuesAtDepth) {
    Linked linked;
    linked.First = {"door", {1, 2}};
    // Covers both special links: the one with an empty Id becomes null, and "frame" has an empty
    // path.
    linked.More = {{"", {}}, {"frame", {}}};
    linked.Empties = {{"none", {}}, {"one", {5}}};
    const std::vector<Stats> list = {{1, 0.5f}, {}};
    const std::vector<int> none;
    const std::string text = "top \"level\"";
    // An empty pointer at the top level has no object to take a type from, even when the type tag
    // is asked for.
    const std::unique_ptr<Condition> empty;
    for (const WriteOptions& options : Layouts()) {
        SCOPED_TRACE("indent " + std::to_string(options.Indent));
        EXPECT_EQ(WriteJson(linked, options), TreeText(linked, options));
        EXPECT_EQ(WriteJson(list, options), TreeText(list, options));
        EXPECT_EQ(WriteJson(none, options), TreeText(none, options));
        EXPECT_EQ(WriteJson(text, options), TreeText(text, options));
        EXPECT_EQ(WriteJson(empty, options), TreeText(empty, options));
    }
    // The codec's value really is nested in the pretty text (not a one-line dump pasted in).
    EXPECT_NE(WriteJson(linked, 2).find("\n    \"$link\": \"door\",\n    \"path\": [\n      1,"),
              std::string::npos)
        << WriteJson(linked, 2);
}

TEST_F(JsonTextWriter, ANonFiniteNumberStillWarnsWithItsFieldPath) {
    Everything e;
    e.V3 = {1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f};
    // The first entry is finite, so the warning must carry index 1 and not simply the first
    // position.
    e.StatsList = {{}, {1, std::numeric_limits<float>::infinity()}};
    LogCapture capture;
    const std::string text = WriteJson(e);
    const std::vector<std::string> lines = capture.Texts(LogLevel::Warning);
    EXPECT_NE(text.find("\"V3\":{\"x\":1.0,\"y\":null,\"z\":2.0}"), std::string::npos) << text;
    // Two bad numbers give two warnings, in the order the fields are written. The assertion stops
    // the test before lines[0] or lines[1] could be out of range.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("field \"V3.y\" is not a finite number"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("field \"StatsList[1].Speed\" is not a finite number"), std::string::npos)
        << lines[1];
}

TEST_F(JsonTextWriter, WritingIntoATextReplacesItAndKeepsItsMemory) {
    // 4096 characters are far more than either text needs, so the writer has no reason to allocate
    // again.
    std::string out = std::string(4096, 'x');
    const std::size_t capacity = out.capacity();
    const char* memory = out.data();
    Stats stats{3, 0.5f};
    WriteJsonInto(out, stats);
    EXPECT_EQ(out, R"({"Hp":3,"Speed":0.5})");
    EXPECT_EQ(out.capacity(), capacity);
    // Both sides are character pointers, which EXPECT_EQ compares as addresses and not as text.
    EXPECT_EQ(out.data(), memory);
    stats.Hp = 4;
    // The second text is longer than the first and starts from a filled string, so leftovers or
    // appended text would show.
    WriteJsonInto(out, stats, WriteOptions{2});
    EXPECT_EQ(out, "{\n  \"Hp\": 4,\n  \"Speed\": 0.5\n}");
    EXPECT_EQ(out.data(), memory);
}

TEST_F(JsonTextWriter, AFieldThatCannotBeWrittenIsStillAProgrammingError) {
    std::unique_ptr<Gadget> unregisteredPointee;  // Gadget is registered; its subclass below is not
    struct Unlisted : Gadget {};
    unregisteredPointee = std::make_unique<Unlisted>();
    // The lookup goes by the dynamic type: the pointer is to the registered Gadget, but the object
    // is an Unlisted.
    EXPECT_THROW(WriteJson(unregisteredPointee), std::logic_error);
    WriteOptions lenient;
    // With this option the same object is written as null instead of throwing, and ToJson must
    // agree.
    lenient.UnwritableAsNull = true;
    EXPECT_EQ(WriteJson(unregisteredPointee, lenient), "null");
    EXPECT_EQ(WriteJson(unregisteredPointee, lenient), TreeText(unregisteredPointee, lenient));
}

}  // namespace
