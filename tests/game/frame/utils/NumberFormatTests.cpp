// Short amount texts: whole numbers below ten thousand, then K, M, B and T with one cut digit.
#include "game/frame/utils/NumberFormatUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

// Formats amounts with an explicit culture, then with the current one, and checks the postfix
// table behind the texts. The amount is divided by the largest fitting postfix value and cut, not
// rounded, to one digit: 12345 / 1000 = 12.345 gives 12.3K, and 999999 gives 999.9K rather than
// 1M. T is the last postfix, so 1.23456e15 becomes 1234.5T. Negative amounts are cut towards zero
// and never shortened.
TEST(NumberFormat, ShortTextsOfAmounts) {
    struct Case {
        double Value;
        const char* Invariant;
        const char* German;
    };
    const std::vector<Case> cases{
        {9999, "9999", "9999"},
        {9999.99, "9999", "9999"},
        {10000, "10K", "10K"},
        {12345, "12.3K", "12,3K"},
        {15000, "15K", "15K"},
        // The digit of these is a hair below a whole tenth after the division; it survives.
        {10100, "10.1K", "10,1K"},
        {10600, "10.6K", "10,6K"},
        {2.3e6, "2.3M", "2,3M"},
        {4.1e9, "4.1B", "4,1B"},
        {999999, "999.9K", "999,9K"},
        {1e6, "1M", "1M"},
        {1999999, "1.9M", "1,9M"},
        {2.5e9, "2.5B", "2,5B"},
        {1e12, "1T", "1T"},
        {1.23456e15, "1234.5T", "1234,5T"},
        {0, "0", "0"},
        {42.9, "42", "42"},
        {-5.7, "-5", "-5"},
        {-0.5, "0", "0"},
        {-20000, "-20000", "-20000"},
    };
    // The result is dereferenced at once, so the culture must be known to Find.
    const CultureInfo& german = *CultureInfo::Find("de-DE");
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormatUtils::GetStringFromDouble(c.Value, CultureInfo::Invariant()), c.Invariant)
            << c.Value;
        EXPECT_EQ(NumberFormatUtils::GetStringFromDouble(c.Value, german), c.German) << c.Value;
    }
}

TEST(NumberFormat, FollowsTheCurrentCulture) {
    const std::vector<std::pair<const char*, const char*>> cultures{
        {"", "12.3K"}, {"en-US", "12.3K"}, {"de-DE", "12,3K"}, {"fr-FR", "12,3K"}, {"ru-RU", "12,3K"}};
    for (const auto& [name, text] : cultures) {
        // The overload without a culture argument reads the current one, so the scope must be
        // alive while the text is made.
        CultureScope scope(name);
        EXPECT_EQ(NumberFormatUtils::GetStringFromDouble(12345), text) << name;
    }
}

TEST(NumberFormat, PostfixesAscend) {
    const auto& infos = NumberFormatUtils::PostfixNumberInfos();
    // An ASSERT, because the loop below indexes expected by the size of infos and would run past
    // its end if there were more entries.
    ASSERT_EQ(infos.size(), 4u);
    const std::vector<std::pair<std::string, double>> expected{
        {"K", 1e3}, {"M", 1e6}, {"B", 1e9}, {"T", 1e12}};
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].Symbol, expected[i].first);
        EXPECT_EQ(infos[i].Value, expected[i].second);
    }
}
