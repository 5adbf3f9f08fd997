// The built program from the boot scene on a fresh data folder: the mobile-analytics record
// gets the time funnel's marks, and a second run on that folder goes on from the saved play time.
#include "game/ProgramRunSupport.h"

#include "engine/services/analytics/LocalAnalyticsServices.h"

#include <vector>

using namespace game::test;

namespace {

std::vector<int> FunnelMarks(const std::filesystem::path& dataDir) {
    std::vector<int> marks;
    std::ifstream in(dataDir / engine::LocalMobileAnalytics::RecordFileName);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::ordered_json record = nlohmann::ordered_json::parse(line);
        if (record.value("event", "") != "Time funnel") continue;
        const auto& stamp = record["properties"]["time stamp"];
        EXPECT_TRUE(stamp.is_number_integer()) << line;
        marks.push_back(stamp.get<int>());
    }
    return marks;
}

}  // namespace

TEST(AnalyticsProgram, TwoRunsOnOneDataFolderReportEachMarkOnce) {
    if (!ProgramDir()) GTEST_SKIP() << "runs under ctest, which names the built program";
    const std::filesystem::path folder = FreshRunFolder("analytics-funnel");
    ProgramRun run;
    run.Frames = 2200;  // about 34 s of play
    const ProgramResult first = RunProgramIn(folder, run, "first.txt");
    EXPECT_EQ(FunnelMarks(first.DataDir()), (std::vector<int>{1, 30})) << first.Output;
    const ProgramResult second = RunProgramIn(folder, run, "second.txt");
    EXPECT_EQ(FunnelMarks(second.DataDir()), (std::vector<int>{1, 30, 60})) << second.Output;
    std::filesystem::remove_all(folder);
}
