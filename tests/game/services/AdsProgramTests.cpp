// The built program over the local ads stand-in, headless.
#include "game/ProgramRunSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace game::test;

// With every load failing at once, a map run's interstitial loads are spaced 2, 4, 8, 16, 32, 64
// and again 64 s apart (each plus the frame in which the failure arrives).
TEST(AdsProgram, AMapRunWhoseLoadsAllFailRetriesWithTheBackOff) {
    if (!ProgramDir()) GTEST_SKIP() << "run through ctest";
    const std::filesystem::path folder = FreshRunFolder("ads-backoff");
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "ads-standin.json") << R"({"LoadError": "NoFill", "LoadDelay": 0})";
    RunProgramIn(folder, {"Map_Sandbox", 64 * 195, ""});
    std::vector<double> loads;
    std::ifstream records(folder / "data" / "ads.jsonl");
    for (std::string line; std::getline(records, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        if (record.at("call") == "LoadInterstitial") loads.push_back(record.at("time").get<double>());
    }
    ASSERT_EQ(loads.size(), 8u);
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], waits[i] + 1.0 / 64, 1.0 / 128) << i;
    std::filesystem::remove_all(folder);
}
