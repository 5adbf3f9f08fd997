/*
 * Queues scene loads and unloads and carries them out later against a list of scene sources. The
 * public calls check what they can at once and append a Request; ProcessPendingLoads hands each
 * one to DoLoad or DoUnload, which check again because earlier requests may have changed what is
 * loaded. Waking and destroying objects is left to SceneRuntime, while the scene list, the active
 * scene and the listeners are handled here. Objects keep raw pointers to their Scene, so they must
 * be destroyed before it is freed.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>

namespace engine {
namespace {

// Loads go by Name and unloads by Handle: additive loads can put one name in the list twice, and a
// stored Scene* could be dead by the time the request runs. Op is null for plain LoadScene calls.
struct Request {
    bool Unload = false;
    std::string Name;
    int Handle = 0;
    LoadSceneMode Mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> Op;
};

// The scenes sit behind unique_ptr, so a Scene* stays put while Loaded grows or shrinks. Active is
// null or points to a scene in Loaded, never to Kept.
struct ManagerState {
    std::vector<std::shared_ptr<ISceneSource>> Sources;
    std::vector<std::string> BuildScenes;
    std::vector<std::unique_ptr<Scene>> Loaded;
    std::unique_ptr<Scene> Kept;
    Scene* Active = nullptr;
    std::vector<Request> Pending;
    int NextHandle = 0;  // never reset: a handle from an earlier run never matches
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// The first source that has the name wins, so an earlier source hides a scene of the same name in
// a later one.
ISceneSource* FindSource(std::string_view name) {
    for (const auto& source : State().Sources)
        if (source->Has(name)) return source.get();
    return nullptr;
}

// With the list {"Menu", "Level"}, "Level" gives 1 and "Test" gives -1. A name listed twice gives
// its first position.
int BuildIndexOf(std::string_view name) {
    const auto& list = State().BuildScenes;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void ReportMissing(std::string_view name) {
    Log::Error("Scene '{}' could not be loaded: no such scene", name);
}

// Already completed when returned, so callers of the async functions get an operation to query
// instead of null.
std::shared_ptr<AsyncOperation> FailedOperation() {
    auto op = std::make_shared<AsyncOperation>();
    op->Complete(false);
    return op;
}

}  // namespace

// A null source is dropped here because FindSource dereferences every entry without a check.
void SceneManager::AddSource(std::shared_ptr<ISceneSource> source) {
    if (source) State().Sources.push_back(std::move(source));
}

void SceneManager::ClearSources() {
    State().Sources.clear();
}

bool SceneManager::HasScene(std::string_view name) {
    return FindSource(name) != nullptr;
}

// Scenes already loaded keep the build index they were given at load time.
void SceneManager::SetBuildScenes(std::vector<std::string> names) {
    State().BuildScenes = std::move(names);
}

const std::vector<std::string>& SceneManager::BuildScenes() {
    return State().BuildScenes;
}

std::string SceneManager::BootScene() {
    return State().BuildScenes.empty() ? std::string() : State().BuildScenes[0];
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        ReportMissing(name);
        return;
    }
    // The name is copied, as the caller's view may not last until the end of the frame.
    State().Pending.push_back(Request{false, std::string(name), 0, mode, nullptr});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const auto& list = State().BuildScenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene #{} could not be loaded: the build list has {} scenes", buildIndex, list.size());
        return;
    }
    LoadScene(list[static_cast<size_t>(buildIndex)], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        ReportMissing(name);
        return FailedOperation();
    }
    auto op = std::make_shared<AsyncOperation>();
    State().Pending.push_back(Request{false, std::string(name), 0, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("Scene '{}' could not be unloaded: it is not loaded", name);
        return FailedOperation();
    }
    return UnloadSceneAsync(scene);
}

// Reads the handle through the pointer, so `scene` must be null or still alive. Two requests for
// one scene are both accepted here; the second finds no such handle in DoUnload and fails.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || scene->_kept || !GetSceneByHandle(scene->_handle)) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        return FailedOperation();
    }
    auto op = std::make_shared<AsyncOperation>();
    State().Pending.push_back(Request{true, scene->_name, scene->_handle, LoadSceneMode::Single, op});
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return State().Active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || scene->_kept || !GetSceneByHandle(scene->_handle)) return false;
    State().Active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : State().Loaded)
        if (scene->_name == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) {
    for (const auto& scene : State().Loaded)
        if (scene->_handle == handle) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    const auto& loaded = State().Loaded;
    return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[static_cast<size_t>(index)].get()
                                                                 : nullptr;
}

int SceneManager::SceneCount() {
    return static_cast<int>(State().Loaded.size());
}

Scene* SceneManager::KeptScene() {
    ManagerState& s = State();
    if (!s.Kept) {
        // This scene never passes through DoLoad, so both flags are set by hand; without `_live`,
        // objects attached to it would stay inactive.
        s.Kept.reset(new Scene("DontDestroyOnLoad", ++s.NextHandle, -1, true));
        s.Kept->_loaded = true;
        s.Kept->_live = true;
    }
    return s.Kept.get();
}

// Runs DoLoad at once instead of queueing. True means the name was known, whatever the source's
// Build returned.
bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        ReportMissing(name);
        return false;
    }
    DoLoad(std::string(name), LoadSceneMode::Single, nullptr);
    return true;
}

void SceneManager::ProcessPendingLoads() {
    ManagerState& s = State();
    // The queue is moved out first, so a request made by a callback lands in the emptied Pending
    // and cannot disturb this loop.
    std::vector<Request> requests = std::move(s.Pending);
    s.Pending.clear();
    for (const Request& r : requests) {
        if (r.Unload)
            DoUnload(r.Handle, r.Op);
        else
            DoLoad(r.Name, r.Mode, r.Op);
    }
}

// Takes the front root again each time, because callbacks may add or remove roots. Each destroy
// detaches its root, which shrinks the list; a root already being destroyed would return at once
// and stay in front, hence the break.
void SceneManager::UnloadObjects(Scene& scene) {
    while (!scene._roots.empty()) {
        GameObject* root = scene._roots.front();
        if (root->_destroying) break;  // only reachable from inside that root's own destroy
        SceneRuntime::DestroyObjectNow(root);
    }
}

// `scene` must be in Loaded, as the search result is used unchecked. Listeners run first, while
// the pointer is still valid; searching afterwards keeps their changes to Loaded from making the
// iterator stale.
void SceneManager::RemoveScene(Scene* scene) {
    ManagerState& s = State();
    scene->_loaded = false;
    scene->_live = false;
    SceneUnloaded.Invoke(scene);
    auto it = std::find_if(s.Loaded.begin(), s.Loaded.end(), [&](const auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> dying = std::move(*it);
    s.Loaded.erase(it);
    // The oldest remaining scene takes over: with A, B and C loaded and B active, unloading B
    // makes A active.
    if (s.Active == scene) s.Active = s.Loaded.empty() ? nullptr : s.Loaded.front().get();
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode,
                          const std::shared_ptr<AsyncOperation>& op) {
    ManagerState& s = State();
    ISceneSource* source = FindSource(name);
    if (!source) {
        ReportMissing(name);
        if (op) op->Complete(false);
        return;
    }
    if (mode == LoadSceneMode::Single) {
        // Every old object is gone before any new one exists.
        std::vector<Scene*> old;
        // Copied because RemoveScene erases from Loaded. Two loops, so the objects of all old
        // scenes are gone before the first SceneUnloaded.
        for (const auto& scene : s.Loaded) old.push_back(scene.get());
        for (Scene* scene : old) UnloadObjects(*scene);
        for (Scene* scene : old) RemoveScene(scene);
    }
    // Listed, and made active where that applies, before Build runs, so code called by the source
    // can already find it.
    s.Loaded.push_back(std::unique_ptr<Scene>(new Scene(name, ++s.NextHandle, BuildIndexOf(name), false)));
    Scene* scene = s.Loaded.back().get();
    if (mode == LoadSceneMode::Single || !s.Active) s.Active = scene;

    // `_live` is still false, so objects built here stay inactive and no Awake runs until the
    // whole scene exists.
    const bool built = source->Build(name, *scene);
    // After a failed build the scene stays loaded but empty and SceneLoaded is still invoked; the
    // operation alone carries the failure.
    if (!built) UnloadObjects(*scene);
    scene->_live = true;
    // Ids, not pointers: an Awake may destroy a root that has not woken yet.
    std::vector<ObjectId> roots;
    for (GameObject* root : scene->_roots) roots.push_back(root->Id());
    for (ObjectId id : roots)
        if (auto* root = static_cast<GameObject*>(ObjectTable::Instance().Get(id)))
            SceneRuntime::RefreshActive(root);
    scene->_loaded = true;
    SceneLoaded.Invoke(scene, mode);
    if (op) op->Complete(built);
}

void SceneManager::DoUnload(int handle, const std::shared_ptr<AsyncOperation>& op) {
    ManagerState& s = State();
    Scene* scene = GetSceneByHandle(handle);
    if (!scene) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        if (op) op->Complete(false);
        return;
    }
    // Counted now rather than at the request, since earlier requests change it. With A and B
    // loaded and both asked to unload, A goes and B is refused.
    if (s.Loaded.size() == 1) {
        Log::Error("Scene '{}' cannot be unloaded: it is the only loaded scene", scene->_name);
        if (op) op->Complete(false);
        return;
    }
    UnloadObjects(*scene);
    RemoveScene(scene);
    if (op) op->Complete(true);
}

// Objects go first, then what DestroyEverything still finds, and only then the scenes they point
// to. SceneUnloaded is not invoked on this path.
void SceneManager::Shutdown() {
    ManagerState& s = State();
    s.Pending.clear();
    std::vector<Scene*> scenes;
    for (const auto& scene : s.Loaded) scenes.push_back(scene.get());
    for (Scene* scene : scenes) UnloadObjects(*scene);
    if (s.Kept) UnloadObjects(*s.Kept);
    SceneRuntime::DestroyEverything();
    for (auto& scene : s.Loaded) {
        scene->_loaded = false;
        scene->_live = false;
    }
    s.Loaded.clear();
    s.Kept.reset();
    s.Active = nullptr;
    s.Sources.clear();
    s.BuildScenes.clear();
    // Drops requests that callbacks made during the destroys above.
    s.Pending.clear();
    SceneLoaded.Clear();
    SceneUnloaded.Clear();
}

}  // namespace engine
