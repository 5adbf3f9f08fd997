/*
 * Checks the two text helpers that need no scene: composite formatting with numbered placeholders,
 * and the split of a label's text into text and sprite runs. Bad input is kept as it is in both,
 * so the reader sees the raw text.
 */
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextFormat, TheCompositeFormatSubset) {
    EXPECT_EQ(Format("Chapter {0}", 3), "Chapter 3");
    EXPECT_EQ(Format("-{0:f0}", 12.4f), "-12");
    EXPECT_EQ(Format("{0:f1}", 36.0f), "36.0");
    EXPECT_EQ(Format("{0:F2}", 2.0), "2.00");
    EXPECT_EQ(Format("{0:f}", 1.5), "1.50");
    // A float prints with the shortest digits that stand for it; widened to double first, it would
    // show as 59.900001 and more.
    EXPECT_EQ(Format("{0}", 59.9f), "59.9");
    EXPECT_EQ(Format("{1}/{0}", 1, 2), "2/1");
    EXPECT_EQ(Format("{0:D2}:{1:d2}", 1, 5), "01:05");
    // The width counts digits only, so the sign comes on top of the three.
    EXPECT_EQ(Format("{0:D3}", -7), "-007");
    // A doubled brace is a literal one: the outer pairs become { and }, and {0} between them is
    // replaced.
    EXPECT_EQ(Format("{{{0}}}", "x"), "{x}");
    EXPECT_EQ(Format("{0}", std::string("text")), "text");
}

TEST(TextFormat, AMalformedFormatIsOneErrorLineAndTheTextUnchanged) {
    for (const char* bad : {"{1}", "{0", "a}", "{x}", "{0:q}", "{0:D2}"}) {
        LogCapture log;
        // {0:D2} is well formed and fails only because D does not take a fractional number, so
        // this entry gets 1.5.
        const std::string out = bad == std::string("{0:D2}") ? Format(bad, 1.5) : Format(bad, 1);
        EXPECT_EQ(out, bad);
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << bad;
    }
}

TEST(TextRuns, InlineSpriteTagsAreCutOut) {
    Text label;
    label.text = "Price <sprite name=\"Coin\">12<sprite=3> and <b>bold</b> <sprite nope>";
    // A tag that names no sprite stays in the text, and so does other markup; both join the run
    // around them.
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{TextRun::Kind::Text, "Price "},
                                                  {TextRun::Kind::Sprite, "Coin"},
                                                  {TextRun::Kind::Text, "12"},
                                                  {TextRun::Kind::Sprite, "3"},
                                                  {TextRun::Kind::Text, " and <b>bold</b> <sprite nope>"}}));
    label.text = "<sprite name=Gem>";
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{TextRun::Kind::Sprite, "Gem"}}));
    label.richText = false;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{TextRun::Kind::Text, "<sprite name=Gem>"}}));
    label.text.clear();
    // No text gives no runs, not one run without content.
    EXPECT_TRUE(label.Runs().empty());
}
