/*
 * Checks the small value types that content fields are made of: animation curves, layer masks,
 * sprites and textures. Curves are mostly tested by direct evaluation against hand-computed
 * numbers; the other types are read from a one-field JSON object into ArenaSettings, compared, and
 * in many cases written back to text. Rejected values are expected to cost one logged error and
 * leave the rest of the read successful. The layer name table is shared by the whole process, so
 * the fixture empties it before and after each test.
 */
#include "ContentTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using namespace content_test;

namespace {

class ValueTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTestTypes();
        // Tests that depend on having no names must not see a table set by an earlier test.
        LayerMask::SetLayerNames({});
    }
    void TearDown() override { LayerMask::SetLayerNames({}); }
};

TEST(AnimationCurveTest, EvaluatesHermiteBetweenKeysAndClampsOutside) {
    // 0 -> 1 over [0, 2] with flat ends: the smoothstep shape, 3s^2 - 2s^3.
    AnimationCurve ease{{{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f, 4.0f}}};
    struct Case {
        float t, expected;
    };
    // At t = 0.5 the first segment has s = 0.25, which gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    // The segment from 2 to 3 joins two equal values with flat tangents and stays at 1.
    const Case cases[] = {
        {-5.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.15625f}, {1.0f, 0.5f}, {1.5f, 0.84375f},
        {2.0f, 1.0f},  {2.5f, 1.0f}, {3.0f, 1.0f},     {9.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ease.Evaluate(c.t), c.expected) << "t=" << c.t;
    // NaN compares false with every key time, so it fits no segment and needs an answer of its
    // own, here 0.
    EXPECT_EQ(ease.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // One segment over [0, 1] from 0 to 0 leaving with slope 1 and arriving with slope -1:
    // h10(s) - h11(s) = s - s^2 at s = 0.5 gives 0.25.
    AnimationCurve bump{{{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}}};
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.25f);
    // The tangents are per unit of time: the same shape over [0, 4] peaks four times higher.
    AnimationCurve wide{{{0.0f, 0.0f, 0.0f, 1.0f}, {4.0f, 0.0f, -1.0f, 0.0f}}};
    // With s = 0.5 and a length of 4: 0.125 * 4 * 1 + (-0.125) * 4 * (-1) = 1.
    EXPECT_FLOAT_EQ(wide.Evaluate(2.0f), 1.0f);
    // An infinite tangent marks a step: the value 3 is held up to the next key and jumps to 7
    // exactly at its time. Putting infinity through the Hermite formula would not give a usable
    // number.
    AnimationCurve step{
        {{0.0f, 3.0f, 0.0f, std::numeric_limits<float>::infinity()}, {1.0f, 7.0f, 0.0f, 0.0f}}};
    EXPECT_EQ(step.Evaluate(0.99f), 3.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 7.0f);
}

TEST(AnimationCurveTest, HelpersAndEdgeCases) {
    AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t : {1.0f, 1.25f, 2.0f, 2.5f, 3.0f})
        EXPECT_FLOAT_EQ(line.Evaluate(t), 10.0f + 5.0f * (t - 1.0f));
    EXPECT_FLOAT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(4.0f), 20.0f);
    AnimationCurve flat = AnimationCurve::Constant(0.0f, 1.0f, 0.75f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(flat.Evaluate(t), 0.75f);
    // No keys at all gives 0; a single key gives its value everywhere, and its tangents of 1 are
    // ignored.
    EXPECT_EQ(AnimationCurve{}.Evaluate(1.0f), 0.0f);
    AnimationCurve one{{{5.0f, 2.0f, 1.0f, 1.0f}}};
    EXPECT_EQ(one.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(one.Evaluate(9.0f), 2.0f);

    // Keys added out of order end up sorted by time. The second key at time 1 goes behind the
    // first, so 10 stays ahead of 11 and neither replaces the other.
    AnimationCurve built;
    built.AddKey({2.0f, 20.0f});
    built.AddKey({0.0f, 0.0f});
    built.AddKey({1.0f, 10.0f});
    built.AddKey({1.0f, 11.0f});
    std::vector<float> values;
    for (const Keyframe& k : built.keys) values.push_back(k.value);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 10.0f, 11.0f, 20.0f}));
}

TEST_F(ValueTypeTest, AnimationCurveReadsAndWritesItsKeys) {
    ArenaSettings settings;
    ASSERT_TRUE(ReadJson(R"({"Falloff": {"keys": [{"time": 0, "value": 1}, {"time": 10, "value": 0,
        "inTangent": -0.5, "outTangent": 2}]}})",
                         settings, "ArenaSettings.json"));
    // Exactly two keys means that the list in the file replaces the default curve, which has keys
    // of its own, instead of adding to it.
    ASSERT_EQ(settings.Falloff.keys.size(), 2u);
    EXPECT_EQ(settings.Falloff.keys[1], (Keyframe{10.0f, 0.0f, -0.5f, 2.0f}));
    // s = 0.5: h00 = h01 = 0.5, h11 = -0.125; 0.5 * 1 + (-0.125) * 10 * (-0.5) = 1.125.
    EXPECT_FLOAT_EQ(settings.Falloff.Evaluate(5.0f), 1.125f);
    // Tangents left out of the input are written as explicit zeros, so the output states each key
    // in full.
    EXPECT_EQ(WriteJson(settings.Falloff),
              R"({"keys":[{"time":0.0,"value":1.0,"inTangent":0.0,"outTangent":0.0},)"
              R"({"time":10.0,"value":0.0,"inTangent":-0.5,"outTangent":2.0}]})");
    ArenaSettings defaults;
    // A default curve evaluates to 1, whereas an empty one would give 0.
    EXPECT_EQ(defaults.Falloff.Evaluate(0.5f), 1.0f);
}

TEST_F(ValueTypeTest, LayerMaskReadsNumbersAndNamesOnceATableIsSet) {
    struct Case {
        const char* json;
        std::uint32_t expected;
        const char* error;
    };
    // The field starts with all 32 bits set. 4294967295 is the largest 32-bit value, and -1 means
    // the same mask. One more is out of range, and the field keeps its default, so the expected
    // number is equal in all three rows and only the logged error tells acceptance from refusal.
    const Case withoutNames[] = {
        {"5", 5u, nullptr},
        {"-1", 0xFFFFFFFFu, nullptr},
        {"4294967295", 0xFFFFFFFFu, nullptr},
        {"4294967296", 0xFFFFFFFFu, R"(S.json: field "HitMask" is out of range for a layer mask)"},
        {R"(["Default"])", 0xFFFFFFFFu,
         R"(S.json: field "HitMask" lists layer names, but no layer names are set)"},
        {R"("Default")", 0xFFFFFFFFu,
         R"(S.json: field "HitMask" expects a mask number or a list of layer names)"},
    };
    for (const Case& c : withoutNames) {
        SCOPED_TRACE(c.json);
        ArenaSettings s;
        LogCapture capture;
        ReadJson(std::string(R"({"HitMask": )") + c.json + "}", s, "S.json");
        EXPECT_EQ(s.HitMask.value, c.expected);
        EXPECT_EQ(capture.Lines().size(), c.error ? 1u : 0u);
        EXPECT_TRUE(!c.error || capture.Has(LogLevel::Error, c.error));
    }

    // The position in the list is the layer number, and empty strings hold the place of unnamed
    // layers: Player is 3 and Enemy is 8. An empty name is never a match, hence -1 for it below.
    LayerMask::SetLayerNames({"Default", "TransparentFX", "", "Player", "", "", "", "", "Enemy"});
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "Player");
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    // The unknown "Nope" adds no bit, which leaves 8 + 256 = 264.
    EXPECT_EQ(LayerMask::FromNames({"Player", "Enemy", "Nope"}).value, (1u << 3) | (1u << 8));
    // An empty list is a real value and clears the mask to 0 instead of leaving the default. With
    // an unknown name among known ones, the known ones still count.
    const Case withNames[] = {
        {R"(["Player", "Enemy"])", (1u << 3) | (1u << 8), nullptr},
        {R"([])", 0u, nullptr},
        {R"(["Player", "Ghost"])", 1u << 3, R"(S.json: field "HitMask" names unknown layer "Ghost")"},
        {"9", 9u, nullptr},
    };
    for (const Case& c : withNames) {
        SCOPED_TRACE(c.json);
        ArenaSettings s;
        LogCapture capture;
        ReadJson(std::string(R"({"HitMask": )") + c.json + "}", s, "S.json");
        EXPECT_EQ(s.HitMask.value, c.expected);
        EXPECT_EQ(capture.Lines().size(), c.error ? 1u : 0u);
        EXPECT_TRUE(!c.error || capture.Has(LogLevel::Error, c.error));
        // Masks are written as numbers even when names are set, so ["Player", "Enemy"] comes back
        // as 264.
        EXPECT_EQ(WriteJson(s.HitMask), std::to_string(c.expected));
    }
    LayerMask mask{(1u << 3)};
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_FALSE(mask.Contains(4));
    // 32 and -1 lie outside the mask's bits and must be answered before any shift, since shifting
    // a 32-bit value by such an amount is undefined in C++.
    EXPECT_FALSE(mask.Contains(32));
    EXPECT_FALSE(mask.Contains(-1));
    // A mask has 32 bits, so a table of 33 names is refused with an exception.
    EXPECT_THROW(LayerMask::SetLayerNames(std::vector<std::string>(33, "x")), std::logic_error);
}

TEST_F(ValueTypeTest, SpritesAndTexturesArePathsWithAnOptionalRect) {
    struct Case {
        const char* json;
        Sprite expected;
        const char* written;
    };
    // The written form is the shortest that loses nothing: a bare path without a rect, an object
    // with one. A rect given by names may omit members, so the missing y becomes 0, and it is
    // written back as a list.
    const Case cases[] = {
        {R"("Images/Crosshair.png")", {"Images/Crosshair.png", std::nullopt}, R"("Images/Crosshair.png")"},
        {R"({"path": "Images/Icons.png", "rect": [16, 0, 16, 32]})",
         {"Images/Icons.png", SpriteRect{16, 0, 16, 32}},
         R"({"path":"Images/Icons.png","rect":[16.0,0.0,16.0,32.0]})"},
        {R"({"path": "Images/Icons.png", "rect": {"x": 8, "width": 4, "height": 2}})",
         {"Images/Icons.png", SpriteRect{8, 0, 4, 2}},
         R"({"path":"Images/Icons.png","rect":[8.0,0.0,4.0,2.0]})"},
        {R"({"path": "Images/Icons.png"})", {"Images/Icons.png", std::nullopt}, R"("Images/Icons.png")"},
        {"null", {}, "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ArenaSettings s;
        // Starts from a non-empty path, so the null case passes only if reading null really clears
        // the sprite.
        s.Icon.path = "old";
        LogCapture capture;
        ASSERT_TRUE(ReadJson(std::string(R"({"Icon": )") + c.json + "}", s, "S.json"));
        EXPECT_EQ(s.Icon, c.expected);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(WriteJson(s.Icon), c.written);
    }

    ArenaSettings s;
    ASSERT_TRUE(ReadJson(R"({"Sky": "Images/Sky.png"})", s, "S.json"));
    EXPECT_EQ(s.Sky.path, "Images/Sky.png");
    EXPECT_EQ(WriteJson(s.Sky), R"("Images/Sky.png")");
    ASSERT_TRUE(ReadJson(R"({"Sky": {"path": "Images/Night.png"}})", s, "S.json"));
    EXPECT_EQ(s.Sky.path, "Images/Night.png");
    EXPECT_EQ(WriteJson(Texture{}), "null");
}

TEST_F(ValueTypeTest, BadImageReferencesAreOneErrorEach) {
    struct Case {
        const char* field;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"Icon", "12", R"(S.json: field "Icon" expects a sprite path, {"path": ..., "rect": ...} or null)"},
        {"Icon", R"({"path": "a.png", "rect": [1, 2]})",
         R"(S.json: field "Icon" has a "rect" that is not [x, y, width, height])"},
        {"Icon", R"({"path": "a.png", "rect": {"x": "left"}})",
         R"(S.json: field "Icon" has a "rect" that is not [x, y, width, height])"},
        {"Sky", "[]", R"(S.json: field "Sky" expects a texture path, {"path": ...} or null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ArenaSettings s;
        LogCapture capture;
        // The read as a whole succeeds; a bad image field is reported without failing the object
        // that holds it.
        ASSERT_TRUE(ReadJson(std::string("{\"") + c.field + "\": " + c.json + "}", s, "S.json"));
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.error));
        // A rect with two numbers, or with text for x, is dropped entirely rather than kept half
        // filled.
        EXPECT_FALSE(s.Icon.rect.has_value());
    }
}

}  // namespace
