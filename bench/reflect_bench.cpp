// Reading and writing about 1 MB of reflected records as JSON, beside a plain nlohmann parse
// of the same text for scale.
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// A made-up weapon catalogue is turned into JSON once, and that text is the shared input of three
// timings: text into records, records back into text, and text into the library's generic value.
// One Visit template per record names its fields for both reading and writing, and the records
// nest from Catalogue through WeaponRecord to Damage. The first benchmark to ask for the text
// builds it before its timed loop starts. All three rates are in bytes of JSON, so they compare
// directly.
enum class Slot { Primary, Secondary, Melee };
ENGINE_ENUM_NAMES(Slot, {{Slot::Primary, "Primary"}, {Slot::Secondary, "Secondary"}, {Slot::Melee, "Melee"}});

struct Damage {
    float Base = 10.0f;
    float Headshot = 2.0f;
    std::vector<float> Falloff;
    template <class V>
    void Visit(V& v) {
        v("Base", Base);
        v("Headshot", Headshot);
        v("Falloff", Falloff);
    }
};

struct WeaponRecord {
    std::string Id;
    std::string Title;
    std::int32_t AmmoCount = 30;
    std::int64_t Price = 0;
    Slot Kind = Slot::Primary;
    bool Automatic = false;
    glm::vec3 Offset{0.0f};
    Damage Hit;
    std::vector<std::string> Tags;
    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Title", Title);
        v("AmmoCount", AmmoCount);
        v("Price", Price);
        v("Kind", Kind);
        v("Automatic", Automatic);
        v("Offset", Offset);
        v("Hit", Hit);
        v("Tags", Tags);
    }
};

struct Catalogue {
    std::vector<WeaponRecord> Weapons;
    template <class V>
    void Visit(V& v) {
        v("Weapons", Weapons);
    }
};

// Every value depends on i alone, so each run measures the same text. For i = 7 the ammo is 7, the
// price 7000000049, the kind Secondary, and the second tag "tier2". From i = 3 the price no longer
// fits 32 bits, which exercises the 64-bit field.
WeaponRecord MakeWeapon(int i) {
    WeaponRecord w;
    w.Id = "weapon_" + std::to_string(i);
    w.Title = "Weapon number " + std::to_string(i);
    w.AmmoCount = i % 200;
    w.Price = 1000000007LL * i;
    w.Kind = static_cast<Slot>(i % 3);
    w.Automatic = i % 2 == 0;
    // The i + 1 keeps the divisor from being zero for the first weapon.
    w.Offset = {0.1f * i, -0.25f, 1.0f / (i + 1)};
    w.Hit.Base = 5.0f + 0.3f * i;
    w.Hit.Falloff = {1.0f, 0.8f, 0.55f, 0.3f};
    w.Tags = {"rifle", "tier" + std::to_string(i % 5)};
    return w;
}

// Grows the catalogue in batches until its JSON reaches the target size.
std::string MakeText(std::size_t targetBytes) {
    Catalogue c;
    std::string text;
    // The size is checked once per 256 weapons, so the text may overshoot the target by up to a
    // batch. The counter advances in the inner loop and carries on across batches, which keeps the
    // ids distinct.
    for (int i = 0; text.size() < targetBytes;) {
        for (int k = 0; k < 256; ++k) c.Weapons.push_back(MakeWeapon(i++));
        text = engine::WriteJson(c);
    }
    return text;
}

const std::string& Text() {
    static const std::string text = MakeText(1 << 20);
    return text;
}

void BM_ReadRecords(benchmark::State& state) {
    const std::string& text = Text();
    std::size_t records = 0;
    for (auto _ : state) {
        // A new catalogue each pass means no records carry over; building and freeing it is part
        // of the measured time.
        Catalogue c;
        bool ok = engine::ReadJson(text, c, "bench.json");
        benchmark::DoNotOptimize(ok);
        records = c.Weapons.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["records"] = static_cast<double>(records);
}

void BM_WriteRecords(benchmark::State& state) {
    Catalogue c;
    // Filled from the shared text before the loop, so reading stays out of the write timing.
    engine::ReadJson(Text(), c, "bench.json");
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = engine::WriteJson(c);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
