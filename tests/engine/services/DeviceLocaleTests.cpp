// The device region from a locale name, a local setting or a test's override.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/services/analytics/DeviceLocale.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

TEST(DeviceLocale, TheRegionIsTheLocaleNamesTwoLetterPart) {
    struct Case {
        const char* Locale;
        const char* Region;
    };
    // The last rows hold no two-letter region: "en_150" gives "" because its region part is three
    // digits. "tr-tr" shows that a hyphen separates too and that lower case is raised to "TR".
    const Case cases[] = {{"en_US.UTF-8", "US"},
                          {"ru_RU", "RU"},
                          {"tr-tr", "TR"},
                          {"uk_UA.UTF-8@euro", "UA"},
                          {"C", ""},
                          {"POSIX", ""},
                          {"C.UTF-8", ""},
                          {"en_150", ""},
                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Locale);
        EXPECT_EQ(DeviceLocale::RegionOf(c.Locale), c.Region);
    }
}

TEST(DeviceLocale, ATestOverrideThenTheLocalSettingThenTheSystemLocale) {
    const engine::test::TempDir scratch;
    const std::filesystem::path& folder = scratch.Path();
    Application::SetPersistentDataPath(folder.string());
    const char* before = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards
    // `before` serves only as a null check.
    const std::string kept = before ? before : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(DeviceLocale::Region(), "DE");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Region() reads it.
    std::ofstream(folder / DeviceLocale::SettingFileName) << R"({"Region": "ge"})";
    EXPECT_EQ(DeviceLocale::Region(), "GE");
    DeviceLocale::SetRegionOverride("RU");
    EXPECT_EQ(DeviceLocale::Region(), "RU");
    // Without this the override would still hide the setting tested next.
    DeviceLocale::SetRegionOverride(std::nullopt);
    {
        // A setting that names no region gives one line and the system's region.
        std::ofstream(folder / DeviceLocale::SettingFileName) << R"({"Region": "Georgia"})";
        LogCapture log;
        EXPECT_EQ(DeviceLocale::Region(), "DE");
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    }
    // An LC_ALL that was unset must be unset again, since `kept` is "" both for unset and for
    // empty.
    if (before)
        ::setenv("LC_ALL", kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    Application::SetPersistentDataPath("");
}
