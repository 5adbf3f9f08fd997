// The culture table: picked from the environment's locale, overridable, and the number and date
// texts it gives.
#include "game/frame/utils/Culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace game;

namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // Copies the values, because the pointer from getenv may not survive a later setenv. A
    // variable that was unset is kept as nullopt, apart from one that was set but empty. Dropping
    // the current culture makes the next Current read the environment again.
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        CultureInfo::SetCurrent(nullptr);
    }
    ~LocaleEnvironment() {
        // The variables go back first and the culture is dropped after, so the next Current is
        // picked from the restored environment and not from this test's.
        for (size_t i = 0; i < 3; ++i) Set(kNames[i], _saved[i]);
        CultureInfo::SetCurrent(nullptr);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        // No value means the variable is removed, which is not the same as setting it to an empty
        // text. The 1 makes setenv overwrite what is there.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> _saved;
};

}  // namespace

TEST(Culture, LocaleNamesMapOntoTheTable) {
    // Only the language decides: de_AT lands on de-DE and en_GB on en-US, since the table has one
    // entry for each of these languages. The encoding after the dot and the modifier after the @
    // are ignored, and a hyphen works like an underscore.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"de_DE.UTF-8", "de-DE"},
        {"de_AT", "de-DE"},
        {"fr_FR.UTF-8@euro", "fr-FR"},
        {"fr_CA", "fr-FR"},
        {"ru_RU.KOI8-R", "ru-RU"},
        {"en_US.UTF-8", "en-US"},
        {"en_GB", "en-US"},
        {"en", "en-US"},
        {"en-US", "en-US"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"ja_JP.UTF-8", ""},
    };
    for (const auto& [locale, culture] : cases)
        EXPECT_EQ(CultureInfo::FromLocaleName(locale).Name, culture) << locale;
}

TEST(Culture, TheEnvironmentPicksLcAllThenLcNumericThenLang) {
    LocaleEnvironment env;
    struct Case {
        std::optional<std::string> All, Numeric, Lang;
        const char* Culture;
    };
    // An unset variable is passed over for the next one, as in the third row. "C" in LC_ALL is a
    // choice of its own and ends the search, so de_DE in the other two does not count in the last
    // row.
    const std::vector<Case> cases{
        {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de-DE"}, {"", "fr_FR.UTF-8", "ru_RU.UTF-8", "fr-FR"},
        {std::nullopt, std::nullopt, "ru_RU.UTF-8", "ru-RU"},   {std::nullopt, "", "en_US.UTF-8", "en-US"},
        {std::nullopt, std::nullopt, std::nullopt, ""},         {"C", "de_DE", "de_DE", ""},
    };
    for (const Case& c : cases) {
        LocaleEnvironment::Set("LC_ALL", c.All);
        LocaleEnvironment::Set("LC_NUMERIC", c.Numeric);
        LocaleEnvironment::Set("LANG", c.Lang);
        EXPECT_EQ(CultureInfo::FromEnvironment().Name, c.Culture);
        // Current keeps what it picked before, so it has to be dropped for each row to see the new
        // variables.
        CultureInfo::SetCurrent(nullptr);
        EXPECT_EQ(CultureInfo::Current().Name, c.Culture);
    }
}

TEST(Culture, AScopeOverridesTheEnvironmentAndRestoresIt) {
    LocaleEnvironment env;
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    CultureInfo::SetCurrent(nullptr);
    EXPECT_EQ(CultureInfo::Current().Name, "fr-FR");
    {
        // Scopes nest: leaving one brings back the culture that held before it, which may be an
        // outer scope's and not the environment's.
        CultureScope outer("ru-RU");
        EXPECT_EQ(CultureInfo::Current().Name, "ru-RU");
        {
            CultureScope inner(CultureInfo::Invariant());
            EXPECT_EQ(CultureInfo::Current().Name, "");
        }
        EXPECT_EQ(CultureInfo::Current().Name, "ru-RU");
    }
    EXPECT_EQ(CultureInfo::Current().Name, "fr-FR");
    // An unknown culture name is an error here, while an unknown locale name such as ja_JP falls
    // back quietly.
    EXPECT_THROW(CultureScope("xx-XX"), std::invalid_argument);
}

TEST(Culture, FloatsRoundTripWithinACulture) {
    struct Case {
        float Value;
        const char* Point;
        const char* Comma;
    };
    // Whole numbers and 1e+20 have no decimal separator, so their text is the same in both
    // cultures.
    const std::vector<Case> cases{
        {1.5f, "1.5", "1,5"}, {0.0f, "0", "0"},          {-2.0f, "-2", "-2"},
        {0.1f, "0.1", "0,1"}, {1e20f, "1e+20", "1e+20"},
    };
    const CultureInfo& invariant = CultureInfo::Invariant();
    const CultureInfo& russian = *CultureInfo::Find("ru-RU");
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.Value, invariant), c.Point);
        EXPECT_EQ(FormatFloat(c.Value, russian), c.Comma);
        float read = 0;
        ASSERT_TRUE(ParseFloat(c.Comma, read, russian)) << c.Comma;
        EXPECT_EQ(read, c.Value);
    }
    // The fixed seed repeats the same sequence on each run. The generator lives outside the loop,
    // so each culture gets different values.
    std::mt19937 bits(5);
    for (const char* name : {"", "en-US", "de-DE", "fr-FR", "ru-RU"}) {
        const CultureInfo& culture = *CultureInfo::Find(name);
        for (int i = 0; i < 2000; ++i) {
            // The fraction lies between -0.5 and 0.5 and the exponent between -30 and 29, which
            // spreads the values over many magnitudes. The remainder is cast to int before 30 is
            // taken off, as the unsigned type would wrap below zero.
            const float value =
                std::ldexp(static_cast<float>(bits()) / 4294967296.0f - 0.5f, int(bits() % 60) - 30);
            float read = 0;
            ASSERT_TRUE(ParseFloat(FormatFloat(value, culture), read, culture))
                << FormatFloat(value, culture);
            // Exact equality is meant: the text must carry enough digits to give back the very
            // same float.
            ASSERT_EQ(read, value) << name;
        }
        float special = 0;
        ASSERT_TRUE(ParseFloat(FormatFloat(NAN, culture), special, culture));
        // NaN does not equal even itself, so it cannot be compared with EXPECT_EQ.
        EXPECT_TRUE(std::isnan(special));
        ASSERT_TRUE(ParseFloat(FormatFloat(-INFINITY, culture), special, culture));
        EXPECT_EQ(special, -INFINITY);
    }
}

TEST(Culture, TextsOfAnotherCultureOrNoNumberDoNotParse) {
    const CultureInfo& invariant = CultureInfo::Invariant();
    const CultureInfo& german = *CultureInfo::Find("de-DE");
    // The whole text must be a number with this culture's separator. A point is not skipped as
    // digit grouping in German, and a leading space, a trailing letter or a second comma fails.
    // The bare "inf" is refused, although the text FormatFloat gives for an infinity parses.
    for (const auto& [text, culture] :
         std::vector<std::pair<const char*, const CultureInfo*>>{{"1.5", &german},
                                                                 {"1,5", &invariant},
                                                                 {"", &invariant},
                                                                 {"abc", &german},
                                                                 {"1.5x", &invariant},
                                                                 {" 1", &invariant},
                                                                 {"inf", &invariant},
                                                                 {"1,5,5", &german}}) {
        // A marker value: a failed parse must leave the caller's variable as it was.
        float out = 7.0f;
        EXPECT_FALSE(ParseFloat(text, out, *culture)) << text;
        EXPECT_EQ(out, 7.0f);
    }
}

TEST(Culture, FixedDecimalsAndShortDateTimes) {
    EXPECT_EQ(FormatFixed(12.345, 1, CultureInfo::Invariant()), "12.3");
    EXPECT_EQ(FormatFixed(12.35, 1, *CultureInfo::Find("fr-FR")), "12,3");  // 12.35 is below 12.35 in binary
    EXPECT_EQ(FormatFixed(36.0, 1, CultureInfo::Invariant()), "36.0");
    EXPECT_EQ(FormatFixed(2.5, 0, CultureInfo::Invariant()), "2");  // an exact tie: to even
    // Also an exact tie, as -0.25 is exact in binary: the even digit 2 wins over 3, and the sign
    // stays.
    EXPECT_EQ(FormatFixed(-0.25, 1, CultureInfo::Invariant()), "-0.2");

    struct Case {
        const char* Culture;
        LocalDateTime Time;
        const char* Text;
    };
    const LocalDateTime afternoon{2024, 3, 15, 14, 5, 9, 0};
    // Day, month and hour have one digit each, which shows where a culture pads with zeros.
    const LocalDateTime morning{2024, 3, 5, 9, 7, 0, 0};
    const LocalDateTime midnight{2023, 12, 31, 0, 30, 0, 0};
    // Seconds are dropped throughout. The en-US clock turns hour 14 into 2 PM and hour 0 into 12
    // AM. The ru-RU entry pads day and month but not the hour, giving 9:07 where de-DE gives
    // 09:07.
    const std::vector<Case> cases{
        {"", afternoon, "03/15/2024 14:05"},      {"en-US", afternoon, "3/15/2024 2:05 PM"},
        {"en-US", morning, "3/5/2024 9:07 AM"},   {"en-US", midnight, "12/31/2023 12:30 AM"},
        {"de-DE", afternoon, "15.03.2024 14:05"}, {"de-DE", morning, "05.03.2024 09:07"},
        {"fr-FR", morning, "05/03/2024 09:07"},   {"ru-RU", morning, "05.03.2024 9:07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatShortDateTime(c.Time, *CultureInfo::Find(c.Culture)), c.Text) << c.Culture;
}
