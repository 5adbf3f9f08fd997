// The spiders' procedural limbs: 20 spiders of eight legs and an attack tentacle, 180 tubes, each
// bent towards a moving tip and its mesh rebuilt every frame. The figure is the time per frame
// (the aim is under 1 ms on one core) and "allocs_per_frame", the heap allocations of a frame
// after the first (the aim is none).
//   BM_SpiderTubesBendAndRebuild: the bends and rebuilds alone.
//   BM_SpiderFrame: whole engine frames of the 20 spiders planted on a ground box, with each
//     foot's ground probe and the spiders' own steps.
#include "engine/app/EngineLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/characters/spider/AttackTentacle.h"
#include "game/characters/spider/Foot.h"
#include "game/characters/spider/Spider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
long long g_allocations = 0;
}  // namespace

// Every allocation of the program passes here, so a frame's count is exact.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs the inlined delete with the library's new, not the one above, and warns of a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using engine::GameObject;

constexpr int kSpiders = 20;
constexpr int kLegs = 8;
constexpr int kCountedFrames = 64;

engine::AnimationCurve Taper() {
    return engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
}

struct Spiders {
    Spiders() {
        engine::Time::SetFixedDeltaTime(1.0f / 64);
        game::RegisterGameTypes();
        engine::Random::Seed(44);
        GameObject* ground = GameObject::Create("Ground");
        ground->GetTransform()->SetPosition({0.0f, -1.0f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 2.0f, 400.0f});
        for (int s = 0; s < kSpiders; ++s) {
            GameObject* spider = GameObject::Create("Spider");
            spider->SetActive(false);
            spider->GetTransform()->SetPosition(
                {static_cast<float>(s % 5) * 8.0f, 1.0f, static_cast<float>(s / 5) * 8.0f});
            for (int i = 0; i <= kLegs; ++i) {
                GameObject* limb = GameObject::Create("Limb");
                limb->GetTransform()->SetParent(spider->GetTransform(), false);
                limb->AddComponent<engine::MeshFilter>();
                game::Tentacle* tentacle =
                    i < kLegs ? static_cast<game::Tentacle*>(limb->AddComponent<game::Foot>())
                              : limb->AddComponent<game::AttackTentacle>();
                tentacle->tubeRadius = 0.1f;
                tentacle->tubeRadiusCurve = Taper();
                Tubes.push_back(tentacle);
            }
            Bodies.push_back(spider->AddComponent<game::Spider>());
            spider->SetActive(true);
        }
    }
    void Bend(int frame) {
        const float t = static_cast<float>(frame) / 64.0f;
        for (size_t i = 0; i < Tubes.size(); ++i) {
            const float a = t * 3.0f + static_cast<float>(i);
            Tubes[i]->BendTowards(
                {2.0f * std::cos(a), -1.0f + 0.3f * std::sin(a * 1.7f), 2.0f * std::sin(a)});
        }
    }

    engine::EngineLoop Loop;
    std::vector<game::Tentacle*> Tubes;
    std::vector<game::Spider*> Bodies;
};

void BM_SpiderTubesBendAndRebuild(benchmark::State& state) {
    Spiders spiders;
    int frame = 0;
    spiders.Bend(frame++);  // the first frame sizes every array
    // Counted over frames of their own, so that the benchmark's own bookkeeping stays out.
    const long long before = g_allocations;
    for (int i = 0; i < kCountedFrames; ++i) spiders.Bend(frame++);
    const long long allocations = g_allocations - before;
    for (auto _ : state) spiders.Bend(frame++);
    state.counters["tubes"] = static_cast<double>(spiders.Tubes.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
}

void BM_SpiderFrame(benchmark::State& state) {
    Spiders spiders;
    for (game::Spider* spider : spiders.Bodies) spider->OnPlace();
    for (int i = 0; i < 64; ++i) spiders.Loop.RunFrame(1.0f / 64);  // the first steps are over
    const long long before = g_allocations;
    for (int i = 0; i < kCountedFrames; ++i) spiders.Loop.RunFrame(1.0f / 64);
    const long long allocations = g_allocations - before;
    for (auto _ : state) spiders.Loop.RunFrame(1.0f / 64);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
}

}  // namespace

BENCHMARK(BM_SpiderTubesBendAndRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpiderFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
