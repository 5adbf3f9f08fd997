// Cost of one engine frame with many scene components: ones that update, and idle ones that
// override no phase (which should cost nothing once the first frame has dropped them).
#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { GetTransform()->Rotate({0.0f, 1.0f, 0.0f}); }
};

class Idle : public engine::Component {};

template <class T>
void RunFrames(benchmark::State& state) {
    engine::EngineLoop loop;
    engine::Time::SetFixedDeltaTime(1.0f / 64);
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<T>();
    loop.RunFrame(1.0f / 64);
    for (auto _ : state) loop.RunFrame(1.0f / 64);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) { RunFrames<Spinner>(state); }
void BM_FrameWithIdleComponents(benchmark::State& state) { RunFrames<Idle>(state); }

}  // namespace

BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000);
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
