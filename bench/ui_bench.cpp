// Cost of the UI model each frame: the draw walk and a pointer hit test of a screen canvas with
// many widgets (panels of ten images and a label, four levels deep), and ticking many tweens.
#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIInput.h"

#include <benchmark/benchmark.h>

namespace {

// Sets up a scene or a set of tweens once per run, outside the timed loop, and then repeats the
// measured engine call inside it. Child hangs a new object under a parent, and BuildCanvas uses it
// to make the tree that the first two benchmarks share, sized by their argument. The tween
// benchmark has no tree and moves the clock by a fixed step before each tick. Each benchmark
// creates its EngineLoop before any object or tween.
engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    return o;
}

// `panels` panels, each a row of ten 40 x 40 images and a label, nested two panels deep.
engine::Canvas* BuildCanvas(int panels) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    for (int p = 0; p < panels; ++p) {
        engine::GameObject* outer = Child(root, "Panel");
        outer->AddComponent<engine::CanvasGroup>();
        engine::GameObject* panel = Child(outer, "Inner");
        engine::RectTransform* rt = panel->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {440.0f, 40.0f};
        // Rows repeat after 20 panels: p = 0 gives -450, p = 19 gives 405 and p = 20 is back at
        // -450. With 100 panels, five lie on each row.
        rt->SetAnchoredPosition({0.0f, static_cast<float>(p % 20) * 45.0f - 450.0f});
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* cell = Child(panel, "Cell");
            engine::RectTransform* c = cell->AddComponent<engine::RectTransform>();
            c->sizeDelta = {40.0f, 40.0f};
            c->SetAnchoredPosition({static_cast<float>(i) * 44.0f - 200.0f, 0.0f});
            cell->AddComponent<engine::Image>();
        }
        Child(panel, "Label")->AddComponent<engine::Text>()->text = "Label";
    }
    return canvas;
}

void BM_CanvasDrawWalk(benchmark::State& state) {
    engine::EngineLoop loop;
    engine::Canvas* canvas = BuildCanvas(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        auto list = canvas->CollectDrawItems();
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    // Nothing changes the canvas between iterations, so the last list's size stands for every
    // pass.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items));
}

void BM_PointerHitTest(benchmark::State& state) {
    engine::EngineLoop loop;
    BuildCanvas(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::UIInput::Raycast({960.0f, 540.0f}));
}

void BM_TweenTick(benchmark::State& state) {
    engine::EngineLoop loop;
    // Every tween's callback adds to this one local, so the ticks have a result that is read after
    // the loop.
    float sink = 0.0f;
    for (int i = 0; i < state.range(0); ++i)
        engine::TweenEngine::Main().Value(0.0f, 1.0f, 1.0f, [&sink](float v) { sink += v; }).SetLoops(-1);
    engine::Time::BeginFrame(1.0f / 64);
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 64);
        engine::TweenEngine::Main().Tick();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// 20 panels carry 200 images and 20 labels, 100 panels carry 1000 and 100.
BENCHMARK(BM_CanvasDrawWalk)->Arg(20)->Arg(100);
BENCHMARK(BM_PointerHitTest)->Arg(20)->Arg(100);
BENCHMARK(BM_TweenTick)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
