/*
 * Tests the shadow distance and resolution in use, which are static, and the checks on an asset
 * that supplies them. LoadFromContent reads the asset under the current content root and puts its
 * values in use, while the setters change them directly and bring bad input into range. Validate
 * works on one settings object, reporting bad fields instead of correcting them. The content types
 * are registered before each test, and the values in use are reset after it.
 */
#include "../content/ContentTestSupport.h"

#include "engine/content/ContentTypes.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

namespace {

class QualitySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterContentTypes(); }
    // The values are static, so without the reset one test's distance would still be in use in the
    // next.
    void TearDown() override { QualitySettings::Reset(); }
};

TEST_F(QualitySettingsTest, TheShippedAssetGivesShadowsOverWhatThePlayerSeesNear) {
    Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    // Both values differ from the asset's 40 and 1024, so the checks below can pass only if the
    // load really replaced them.
    QualitySettings::SetShadowDistance(0.0f);
    QualitySettings::SetShadowResolution(64);
    LogCapture capture;
    ASSERT_TRUE(QualitySettings::LoadFromContent());
    Content::SetRoot("content");
    EXPECT_EQ(QualitySettings::ShadowDistance(), 40.0f);
    EXPECT_EQ(QualitySettings::ShadowResolution(), 1024);
    EXPECT_TRUE(capture.Texts(LogLevel::Error).empty());
}

TEST_F(QualitySettingsTest, TheAssetsValuesAreUsedAndAMissingAssetKeepsTheValuesInUse) {
    {
        // Lives only in this block, so the first content is gone before the empty one is made.
        content_test::TempContent content;
        content.Write("QualitySettings.json",
                      R"({"$type": "QualitySettings", "shadowDistance": 12.5, "shadowResolution": 512})");
        ASSERT_TRUE(QualitySettings::LoadFromContent());
        EXPECT_EQ(QualitySettings::ShadowDistance(), 12.5f);
        EXPECT_EQ(QualitySettings::ShadowResolution(), 512);
    }
    // Nothing is written here, so the load finds no QualitySettings.json.
    content_test::TempContent empty;
    LogCapture capture;
    EXPECT_FALSE(QualitySettings::LoadFromContent());
    // A missing asset is reported exactly once, besides the false result.
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    // Still the 12.5 and 512 of the first load, not the defaults.
    EXPECT_EQ(QualitySettings::ShadowDistance(), 12.5f);
    EXPECT_EQ(QualitySettings::ShadowResolution(), 512);
}

TEST_F(QualitySettingsTest, RunTimeChangesHoldUntilTheNextChange) {
    // A camera drawn on demand goes without shadows and the value comes back as it was.
    QualitySettings::SetShadowDistance(33.0f);
    const float kept = QualitySettings::ShadowDistance();
    QualitySettings::SetShadowDistance(0.0f);
    EXPECT_EQ(QualitySettings::ShadowDistance(), 0.0f);
    QualitySettings::SetShadowDistance(kept);
    EXPECT_EQ(QualitySettings::ShadowDistance(), 33.0f);

    struct Case {
        float Given;
        float Used;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Negative, infinite and NaN distances all become 0, which means no shadows; positive infinity
    // is not cut to some largest distance. An ordinary large value such as 150 is kept as given.
    for (const Case& c : {Case{-3.0f, 0.0f}, Case{-inf, 0.0f}, Case{inf, 0.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{150.0f, 150.0f}}) {
        QualitySettings::SetShadowDistance(c.Given);
        EXPECT_EQ(QualitySettings::ShadowDistance(), c.Used) << c.Given;
    }
    // The resolution is clamped to 16..8192: 3 rises to 16, and 1 << 20 (1048576) drops to 8192.
    QualitySettings::SetShadowResolution(3);
    EXPECT_EQ(QualitySettings::ShadowResolution(), 16);
    QualitySettings::SetShadowResolution(1 << 20);
    EXPECT_EQ(QualitySettings::ShadowResolution(), 8192);
}

TEST_F(QualitySettingsTest, ValidateNamesEachBadValue) {
    struct Case {
        float Distance;
        int Resolution;
        // Only the start of the expected error, so a case may leave out the rest of the message,
        // as the infinite distance does.
        const char* Line;  // empty: valid
    };
    // The second case sits on the lowest values allowed, 0 metres and 16, to show that the limits
    // themselves are valid.
    const Case cases[] = {
        {40.0f, 1024, ""},
        {0.0f, 16, ""},
        {-1.0f, 1024, "QualitySettings.json: shadowDistance is -1, it must be 0 or more metres"},
        {std::numeric_limits<float>::infinity(), 1024, "QualitySettings.json: shadowDistance is inf"},
        {40.0f, 8, "QualitySettings.json: shadowResolution is 8, it must be 16..8192"},
        {40.0f, 10000, "QualitySettings.json: shadowResolution is 10000, it must be 16..8192"},
    };
    for (const Case& c : cases) {
        QualitySettings settings;
        settings.shadowDistance = c.Distance;
        settings.shadowResolution = c.Resolution;
        // A new capture for each case, so that the count below holds that case's errors alone.
        LogCapture capture;
        const bool valid = settings.Validate("QualitySettings.json");
        const std::string line = c.Line;
        EXPECT_EQ(valid, line.empty()) << line;
        const auto errors = capture.Texts(LogLevel::Error);
        if (line.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            // One bad field gives exactly one error, and the test stops here if there is none to
            // read.
            ASSERT_EQ(errors.size(), 1u) << line;
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a test for a prefix.
            EXPECT_EQ(errors[0].rfind(line, 0), 0u) << errors[0];
        }
    }
}

}  // namespace
