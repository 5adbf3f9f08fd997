// Content loading costs: instantiating a 20-object template with 3 components on each object
// (target 50 us), loading a 2,000-object scene from JSON (target 150 ms), and the asset cache.
#include "engine/app/EngineLoop.h"
#include "engine/content/AnimationCurve.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/Content.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/content/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Times how content files become live data: instantiating a template, loading a whole scene, and
// loading assets with an empty or a filled cache. The component and asset types list their fields
// in Visit under the same names that the generated JSON uses as keys. Each benchmark registers the
// types and writes its files under a scratch Root before its timing loop starts. The two that use
// an EngineLoop declare Root first, so the scratch directory outlives the loop and is removed
// last.
struct Mover : Component {
    float Speed = 1.0f;
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
    ObjRef<GameObject> Target;
    template <class V>
    void Visit(V& v) {
        v("Speed", Speed);
        v("Direction", Direction);
        v("Target", Target);
    }
};

// The generated objects give Max and Regen but no Falloff, so the curve is never parsed from their
// JSON.
struct Health : Component {
    int Max = 100;
    float Regen = 0.5f;
    AnimationCurve Falloff = AnimationCurve::Linear(0.0f, 1.0f, 10.0f, 0.0f);
    template <class V>
    void Visit(V& v) {
        v("Max", Max);
        v("Regen", Regen);
        v("Falloff", Falloff);
    }
};

// Refers to components where Mover refers to an object. In the JSON, Owner therefore names a
// "$comp" beside the object id, while Anchor gives the id alone.
struct Marker : Component {
    std::string Label = "marker";
    LayerMask Mask = LayerMask::Everything();
    ObjRef<Transform> Anchor;
    ObjRef<Health> Owner;
    template <class V>
    void Visit(V& v) {
        v("Label", Label);
        v("Mask", Mask);
        v("Anchor", Anchor);
        v("Owner", Owner);
    }
};

struct WeaponSettings : Asset {
    std::string Title;
    int Damage = 10;
    float Rate = 0.1f;
    AssetRef<WeaponSettings> Upgrade;
    template <class V>
    void Visit(V& v) {
        v("Title", Title);
        v("Damage", Damage);
        v("Rate", Rate);
        v("Upgrade", Upgrade);
    }
};

// Runs at the start of each benchmark, and the library may call a benchmark function several times
// while it settles the iteration count. Registering the same types again in one process must
// therefore stay harmless.
void RegisterBenchTypes() {
    RegisterContentTypes();
    ENGINE_REGISTER_COMPONENT(Mover, Component);
    ENGINE_REGISTER_COMPONENT(Health, Component);
    ENGINE_REGISTER_COMPONENT(Marker, Component);
    ENGINE_REGISTER_TYPE(WeaponSettings, Asset);
}

/// A scratch content root for one benchmark.
class Root {
public:
    Root() {
        // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/sandbox-content-bench-XXXXXX";
        // Throwing here leaves the content root as it was, and the destructor does not run for a
        // half-built Root.
        if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
        Content::SetRoot(_path.string());
    }
    ~Root() {
        // The root is switched back first, so Content is not left pointing at a directory that is
        // being deleted.
        Content::SetRoot("content");
        std::filesystem::remove_all(_path);
    }
    void Write(const std::string& relative, const std::string& text) const {
        // An ofstream creates no directories, so "Scenes/Big.json" needs its "Scenes" folder made
        // first. The temporary stream closes at the end of its statement, so the text is written
        // out before Write returns.
        std::filesystem::create_directories((_path / relative).parent_path());
        std::ofstream(_path / relative) << text;
    }

private:
    std::filesystem::path _path;
};

/// One object with the three components; its fields reference `target` (an id of the file).
std::string ObjectJson(const std::string& id, const std::string& target, const std::string& children) {
    // The arguments are pasted in without escaping, so ids must hold no quotes or backslashes.
    // `children` is a finished comma-separated list; an empty string gives a leaf with "children":
    // [].
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [1, 2, 3], "rotation": [0, 45, 0],
        "components": [
            {"$type": "Mover", "Speed": 2.5, "Direction": [1, 0, 0], "Target": {"$obj": ")" +
           target + R"("}},
            {"$type": "Health", "Max": 150, "Regen": 1.5},
            {"$type": "Marker", "Label": ")" +
           id + R"(", "Mask": 5, "Anchor": {"$obj": ")" + target + R"("},
             "Owner": {"$obj": ")" +
           target + R"(", "$comp": "Health"}}],
        "children": [)" +
           children + "]}";
}

/// "<prefix><i>", built by appending (GCC 12 warns falsely about `"c" + std::to_string(i)` at -O3).
std::string Id(std::string prefix, int i) {
    prefix += std::to_string(i);
    return prefix;
}

/// A root with 19 children: 20 objects, 60 components, references to the root and siblings.
std::string TemplateJson() {
    std::string children;
    for (int i = 0; i < 19; ++i) {
        if (i) children += ",";
        // The first child refers to the root and each later one to the sibling before it: c0 to
        // root, c1 to c0, up to c18 to c17.
        children += ObjectJson(Id("c", i), i ? Id("c", i - 1) : "root", "");
    }
    // The root refers to c18, which stands later in the file, so this reference cannot be resolved
    // by the time the root itself is read.
    return ObjectJson("root", "c18", children);
}

/// `roots` roots of `perRoot` objects each (one root with perRoot - 1 children).
std::string SceneJson(int roots, int perRoot) {
    std::string objects;
    for (int r = 0; r < roots; ++r) {
        std::string children;
        // The root's id prefixes those of its children, as in r3 and r3c7, which keeps ids unique
        // across the scene.
        std::string base = Id("r", r);
        for (int c = 0; c < perRoot - 1; ++c) {
            if (c) children += ",";
            children += ObjectJson(Id(base + "c", c), base, "");
        }
        if (r) objects += ",";
        // Each root refers to the one before it, and r0, having none, refers to itself.
        objects += ObjectJson(base, r ? Id("r", r - 1) : base, children);
    }
    return R"({"objects": [)" + objects + "]}";
}

void BM_InstantiateTemplate20x3(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RegisterBenchTypes();
    Root root;
    root.Write("Crate.json", TemplateJson());
    EngineLoop loop;
    auto source = std::make_shared<CodeSceneSource>();
    source->Add("Empty", nullptr);
    SceneManager::AddSource(source);
    loop.Boot("Empty");
    // Fetched before the loop, so reading and parsing the file are not timed. The cache is cleared
    // only after the last use of this pointer.
    GameObject* crate = Content::LoadTemplate("Crate").Get();
    std::vector<ObjRef<GameObject>> copies;
    // Room for a full batch up front keeps the vector from reallocating inside the timed part.
    copies.reserve(256);
    for (auto _ : state) {
        copies.emplace_back(Instantiate(crate, glm::vec3(1.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        // Copies are destroyed in batches with the clock stopped. This caps the live ones at 256 ×
        // 20 = 5,120 objects and pauses the timer once per batch instead of once per copy.
        if (copies.size() == 256) {
            state.PauseTiming();
            for (const ObjRef<GameObject>& c : copies) Object::DestroyImmediate(c.Get());
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    // A last partial batch is still alive here: 1,000 iterations leave 1,000 - 3 × 256 = 232
    // copies.
    loop.Shutdown();
    Content::ClearCache();
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RegisterBenchTypes();
    Root root;
    root.Write("SceneList.json", R"({"scenes": ["Big"]})");
    // 200 roots of 10 objects make the 2,000 that the check and the item count below rely on. The
    // file name must match the entry in SceneList.json.
    root.Write("Scenes/Big.json", SceneJson(200, 10));
    EngineLoop loop;
    Content::InstallScenes();
    for (auto _ : state) {
        // A Single load: the previous copy is destroyed first, then the file is read, built and woken.
        SceneManager::LoadSceneNow("Big");
    }
    // Each object carries one Marker, so the count shows both that the scene is complete and that
    // no earlier copy is left over.
    if (Object::FindObjectsOfType<Marker>().size() != 2000)
        state.SkipWithError("the scene did not load whole");
    state.SetItemsProcessed(state.iterations() * 2000);
    loop.Shutdown();
    Content::ClearCache();
}

void BM_LoadAssetsCold(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RegisterBenchTypes();
    Root root;
    const int count = static_cast<int>(state.range(0));
    // The upgrades form a ring: with 100 files W0 names W1, and W99 names W0 again through the
    // modulo. Following the references thus leads back to an asset already met.
    for (int i = 0; i < count; ++i)
        root.Write(Id("Weapons/W", i) + ".json",
                   Id(R"({"$type": "WeaponSettings", "Title": "Weapon )", i) +
                       Id(R"(", "Damage": 25, "Upgrade": {"$asset": "Weapons/W)", (i + 1) % count) +
                       R"("}})");
    for (auto _ : state) {
        // Clearing is inside the timed part, so its cost counts, and each pass has to load the
        // assets anew.
        Content::ClearCache();
        benchmark::DoNotOptimize(Content::LoadAll<WeaponSettings>("Weapons"));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_LoadCachedAsset(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    RegisterBenchTypes();
    Root root;
    root.Write("Weapons/Rifle.json", R"({"$type": "WeaponSettings", "Title": "Rifle"})");
    // This untimed first load fills the cache, so the loop measures only repeated requests for the
    // same asset.
    Content::Load<WeaponSettings>("Weapons/Rifle");
    for (auto _ : state) benchmark::DoNotOptimize(Content::Load<WeaponSettings>("Weapons/Rifle"));
}

}  // namespace

BENCHMARK(BM_InstantiateTemplate20x3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);
// The argument is the number of asset files. The reported time covers a pass over all 100, while
// the item rate counts single assets.
BENCHMARK(BM_LoadAssetsCold)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadCachedAsset);
BENCHMARK_MAIN();
