/*
 * Checks text measuring, quad layout, the fallback for a font that fails to load, and UTF-8
 * decoding. The layout test needs the default font installed and stops early without it.
 */
#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(FontAtlas, LaysOutDejaVuGlyphsAlongTheBaseline) {
    const FontAtlas& font = FontAtlas::Default();
    ASSERT_TRUE(font.Loaded()) << "fonts-dejavu-core gives " << FontAtlas::DefaultFontPath;
    EXPECT_GT(font.MeasureWidth("W", 32), font.MeasureWidth("i", 32));
    // Width scales linearly with the font size.
    EXPECT_NEAR(font.MeasureWidth("Wi", 64), 2 * font.MeasureWidth("Wi", 32), 1e-3f);
    UIDrawList list;
    font.AddText(list, "A b", {100, 50}, 32, {1, 0, 0, 1});
    ASSERT_EQ(list.Quads.size(), 2u);  // the space has no quad
    const UIQuad& a = list.Quads[0];
    EXPECT_EQ(a.From, UIQuad::Source::Font);
    EXPECT_EQ(a.Tint.r, 1.0f);
    // A capital stands on the baseline and rises about three quarters of the size.
    EXPECT_NEAR(a.Corners[0].y, 50.0f, 1.5f);
    // Three quarters of 32 is 24, so 18 leaves room for the font's real proportions.
    EXPECT_GT(a.Corners[2].y, 50.0f + 18.0f);
    // The second glyph must start no further left than the first one's right edge.
    EXPECT_GE(list.Quads[1].Corners[0].x, a.Corners[1].x);
}

TEST(FontAtlas, AMissingFontShowsBoxesWithOneWarning) {
    LogCapture capture;
    const FontAtlas font("/no/such/font.ttf");
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    UIDrawList list;
    font.AddText(list, "ab", {0, 0}, 32, {});
    ASSERT_EQ(list.Quads.size(), 2u);
    EXPECT_GT(list.Quads[0].Corners[2].y - list.Quads[0].Corners[0].y, 10.0f);
}

TEST(FontAtlas, BrokenUtf8ReadsAsQuestionMarks) {
    size_t i = 0;
    // Holds a valid two-byte character, a byte that UTF-8 never uses, and a three-byte sequence
    // lacking its last byte. The index moves from 0 to 2, 3 and 5, so the cut sequence yields one
    // question mark, not two.
    const std::string text = "\xC3\xA9\xFF\xE2\x82";
    EXPECT_EQ(FontAtlas::NextCodePoint(text, i), U'\u00E9');
    EXPECT_EQ(FontAtlas::NextCodePoint(text, i), U'?');
    EXPECT_EQ(FontAtlas::NextCodePoint(text, i), U'?');  // cut short
    EXPECT_EQ(i, text.size());
}

}  // namespace
