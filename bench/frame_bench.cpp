// Cost of one headless frame of the shipped sandbox map with its in-game screen open (the whole
// loop: fixed steps, pipelines, updates, the render step). The render step runs twice over: with
// a back end that keeps the frames (as the tests read them: every pass and the canvas walk are
// built) and with one that reads none (the headless program: nothing is built). The two are run in
// alternating blocks of frames on one booted scene, and the closing counters are the medians of the
// blocks' per-frame costs in this thread's processor time, and their ratio.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 64;

void BM_SandboxHeadlessFrame(benchmark::State& state) {
    const int blockFrames = static_cast<int>(state.range(0));
    engine::EngineLoop loop;
    auto backend = std::make_unique<engine::HeadlessRenderBackend>();
    engine::HeadlessRenderBackend* headless = backend.get();
    engine::SceneRenderer renderer(std::move(backend), &loop);
    bench::BootShippedScene(loop, "Map_Sandbox", kFrame);
    for (int i = 0; i < 120; ++i) loop.RunFrame(kFrame);
    const game::UIMain* ui = game::UIMain::Instance();
    if (!ui || !ui->IsOpen<game::UI_Ingame>()) {
        state.SkipWithError("the sandbox map shows no in-game screen");
        return;
    }
    std::vector<double> kept, unread;
    for (auto _ : state) {
        for (const bool reads : {true, false}) {
            headless->SetReadsFrames(reads);
            const double start = bench::ThreadSeconds();
            for (int i = 0; i < blockFrames; ++i) loop.RunFrame(kFrame);
            (reads ? kept : unread).push_back((bench::ThreadSeconds() - start) / blockFrames);
        }
    }
    const double keptFrame = bench::Median(kept), unreadFrame = bench::Median(unread);
    state.counters["kept_frame_us"] = keptFrame * 1e6;
    state.counters["unread_frame_us"] = unreadFrame * 1e6;
    state.counters["unread_to_kept"] = keptFrame > 0.0 ? unreadFrame / keptFrame : 0.0;
    engine::Content::ClearCache();
    game::AssetsManager::Reset();
}

}  // namespace

BENCHMARK(BM_SandboxHeadlessFrame)->ArgNames({"block"})->Arg(64)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
