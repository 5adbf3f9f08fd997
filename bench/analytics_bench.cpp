// One frame's hand-over of 1,000 queued events (the properties of "Item placed") through the
// three providers and the record writers of their local services, files included. The data
// folder lives under $TMPDIR; the product-analytics gate is open (region "RU").
#include "engine/app/Application.h"
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/analytics/AnalyticsServices.h"
#include "engine/services/analytics/DeviceLocale.h"
#include "engine/services/analytics/LocalAnalyticsServices.h"
#include "game/GameModule.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/startup/Startup.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// 1/64 s is 0.015625, which a float holds exactly; it serves as both the frame time and the fixed
// step, so the two cannot drift apart by rounding.
constexpr float kFrame = 1.0f / 64;

void BM_ThousandEventsInOneFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    game::RegisterGameTypes();
    // The process id keeps simultaneous runs out of each other's folders, and the removal clears
    // leftovers from an earlier process with the same id.
    const auto root =
        std::filesystem::temp_directory_path() / ("sandbox-analytics-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "content");
    // Each temporary stream closes at the end of its statement, so the file is complete before the
    // content root is set.
    std::ofstream(root / "content" / "GameSettings.json")
        << R"({"$type": "GameSettings", "AnalyticsSettings": {"$asset": "Analytics"}})";
    std::ofstream(root / "content" / "Analytics.json")
        << R"({"$type": "AnalyticsSettings", "AppMetricaPrefab": {"$template": "AppMetrica"}})";
    std::ofstream(root / "content" / "AppMetrica.json") << R"({"name": "AppMetrica", "components": []})";
    engine::Content::SetRoot((root / "content").string());
    game::AssetsManager::Reset();
    engine::Application::SetPersistentDataPath((root / "data").string());
    game::ResetStartupState();
    engine::DeviceLocale::SetRegionOverride("RU");

    engine::EngineLoop loop;
    engine::Time::SetFixedDeltaTime(kFrame);
    auto source = std::make_shared<engine::CodeSceneSource>();
    // The scene has no builder, which keeps other work out of the measured frame.
    source->Add("Bench", nullptr);
    engine::SceneManager::AddSource(source);
    loop.Boot("Bench");
    game::Analytics::Instance();
    loop.RunFrame(kFrame);  // the social network answers: the providers exist from here on

    // The reference casts throw std::bad_cast if another implementation is installed, so the
    // benchmark cannot time the wrong services.
    auto& product = dynamic_cast<engine::LocalProductAnalytics&>(engine::AnalyticsServices::Product());
    auto& mobile = dynamic_cast<engine::LocalMobileAnalytics&>(engine::AnalyticsServices::Mobile());
    for (auto _ : state) {
        state.PauseTiming();
        // Queueing happens with the timer paused; the ids run from crate_0 to crate_999, so no two
        // events are identical.
        for (int i = 0; i < 1000; ++i)
            game::ProxyAnalytics::ItemPlaced("crate_" + std::to_string(i), "Wooden crate", "menu", "Props",
                                             "Boxes");
        game::LocalAnalytics::Clear();
        state.ResumeTiming();
        loop.RunFrame(kFrame);
        state.PauseTiming();
        // This count means something only because the records are emptied after every pass:
        // otherwise the first pass's 1,000 lines would satisfy it even if later events were lost.
        if (mobile.Record().Lines().size() < 1000)
            state.SkipWithError("the events did not reach the records");
        product.Record().ClearMemory();
        mobile.Record().ClearMemory();
        state.ResumeTiming();
    }
    game::ResetStartupState();
    engine::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(root);
}

}  // namespace

// One iteration is the whole batch, so a reading of 2 ms means about 2 microseconds per event.
BENCHMARK(BM_ThousandEventsInOneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
