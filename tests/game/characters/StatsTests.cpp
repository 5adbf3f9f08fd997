// Stat tables: a character's own values first, the game-wide defaults for the rest, and the
// content errors of a doubled or a missing type.
#include "engine/core/Log.h"
#include "game/GameTestSupport.h"
#include "game/characters/stats/StatsInfo.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace engine;
using namespace game;
using namespace game::Stats;

namespace {

// Builds stat tables from a character's own list and a config of defaults, then checks what they
// hold and what they log. List turns type and value pairs into the entries that both sources take.
// The table cases go through one parameterised test, while the two tests of bad content open a log
// capture before building the table so that they can compare the exact error lines. The last test
// passes no config and lets the defaults come from settings files it has just written.
std::vector<StatData> List(std::initializer_list<std::pair<StatType, float>> entries) {
    std::vector<StatData> list;
    for (auto [type, value] : entries) list.push_back({type, value});
    return list;
}

// Expected has to name the whole resulting table, because its size is compared too; its order is
// free, since values are looked up by type.
struct TableCase {
    const char* Name;
    std::vector<StatData> Own;
    std::vector<StatData> Defaults;
    std::vector<std::pair<StatType, float>> Expected;
};

class StatsTable : public ::testing::TestWithParam<TableCase> {};

// In the first case the own Damage 5 stays, the default Damage 1 is passed over, and the defaults
// 2 and 10 fill in the other types, which makes three entries and not four.
const TableCase kTables[] = {
    {"UnitWithOnlyDamage",
     List({{StatType::Damage, 5}}),
     List({{StatType::Damage, 1}, {StatType::AttackRadius, 2}, {StatType::AgroRadius, 10}}),
     {{StatType::Damage, 5}, {StatType::AttackRadius, 2}, {StatType::AgroRadius, 10}}},
    {"PlayerWithoutHpGetsTheDefault", {}, List({{StatType::Hp, 30}}), {{StatType::Hp, 30}}},
    {"PlayerOwnHpWins", List({{StatType::Hp, 12.9f}}), List({{StatType::Hp, 30}}), {{StatType::Hp, 12.9f}}},
    {"ALaterDefaultOfATakenTypeIsPassedOver",
     {},
     List({{StatType::AgroRadius, 4}, {StatType::AgroRadius, 99}}),
     {{StatType::AgroRadius, 4}}},
    {"NoDefaults", List({{StatType::AttackRadius, 3}}), {}, {{StatType::AttackRadius, 3}}},
};

INSTANTIATE_TEST_SUITE_P(Stats, StatsTable, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                             // GoogleTest builds the test's name from this, so names must be
                             // unique and hold no spaces or punctuation.
                             return std::string(info.param.Name);
                         });

}  // namespace

TEST_P(StatsTable, OwnValuesThenDefaults) {
    StatsConfig defaults;
    defaults.DefaultStats = GetParam().Defaults;
    const StatsInfo info(StatsData{GetParam().Own}, &defaults);
    // The lookups below would not notice a surplus entry; the size does.
    EXPECT_EQ(info.Stats.size(), GetParam().Expected.size());
    for (auto [type, value] : GetParam().Expected) {
        EXPECT_FLOAT_EQ(info.GetValue(type), value) << static_cast<int>(type);
        EXPECT_FLOAT_EQ(info.GetStat(type).BaseValue(), value);
        EXPECT_EQ(info.GetStat(type).Type(), type);
    }
}

TEST(Stats, ATypeListedTwiceIsAContentErrorThatLeavesTheTableEmpty) {
    LogCapture capture;
    StatsConfig defaults;
    // A valid default is supplied so that the empty table shows the defaults are dropped as well,
    // not just the doubled type.
    defaults.DefaultStats = List({{StatType::Damage, 1}});
    const StatsInfo info(StatsData{List({{StatType::Hp, 5}, {StatType::Hp, 6}})}, &defaults);
    EXPECT_TRUE(info.Stats.empty());
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"StatsInfo: the stat Hp is listed twice"});
}

TEST(Stats, ReadingAMissingTypeIsOneErrorLineAndZero) {
    LogCapture capture;
    const StatsInfo info(StatsData{List({{StatType::Damage, 3}})}, nullptr);
    // The log must hold a single line after both calls, so asking first with Has may not add a
    // second one.
    EXPECT_FALSE(info.Has(StatType::Hp));
    EXPECT_EQ(info.GetValue(StatType::Hp), 0.0f);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"StatsInfo: no stat Hp"});
}

class StatsFromSettings : public game::test::GameTest {};

TEST_F(StatsFromSettings, DefaultsComeFromTheGameSettingsStatsConfig) {
    Write("GameSettings.json", R"({"$type": "GameSettings", "StatsConfig": {"$asset": "Stats"}})");
    Write("Stats.json", R"({"$type": "StatsConfig", "DefaultStats": [{"Type": "Hp", "Value": 7},
        {"Type": "AgroRadius", "Value": 10}]})");
    // Both files have to be written before this. Hp is absent from the own list and takes 7 from
    // the settings, while the own AgroRadius 2 beats the configured 10.
    const StatsInfo info(StatsData{List({{StatType::AgroRadius, 2}})});
    EXPECT_EQ(info.GetValue(StatType::Hp), 7.0f);
    EXPECT_EQ(info.GetValue(StatType::AgroRadius), 2.0f);
}
