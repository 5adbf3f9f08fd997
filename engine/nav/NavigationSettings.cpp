/*
 * Gives a scene one navigation mesh and one crowd, found through a registry keyed by scene handle.
 * Awake claims the scene's entry; the bake follows at the loaded notice, or in Start for settings
 * added to a running scene, and _baked keeps the two from baking twice. Each late update calls the
 * agents before and after a single crowd step. The crowd is built on the mesh, so teardown unseats
 * the agents first, then frees the crowd, then the mesh.
 */
#include "engine/nav/NavigationSettings.h"

#include "engine/content/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace engine {
namespace {

// Enough for every unit a scene holds at once; an agent beyond it stands, with a log line.
constexpr int kCrowdCapacity = 512;

// Scene handle → its settings. Handles are never reused, so a stale entry only reads as empty.
std::unordered_map<int, ObjRef<NavigationSettings>>& Registry() {
    static std::unordered_map<int, ObjRef<NavigationSettings>> registry;
    return registry;
}

}  // namespace

NavigationSettings::NavigationSettings() = default;
// Defined here, where NavMesh and NavCrowd are complete types: the header only forward-declares
// them, and unique_ptr needs the full type to delete one.
NavigationSettings::~NavigationSettings() = default;

NavigationSettings* NavigationSettings::Of(const Scene* scene) {
    if (!scene) return nullptr;
    const auto it = Registry().find(scene->Handle());
    return it == Registry().end() ? nullptr : it->second.Get();
}

void NavigationSettings::Awake() {
    Register();
    Scene* scene = GetGameObject()->GetScene();
    if (!scene || scene->IsLoaded()) return;  // added to a running scene: it bakes in Start
    // Every object of the scene is awake and its colliders are in the world by the loaded notice.
    _loadedToken = SceneManager::SceneLoaded.Add([this](Scene* loaded, LoadSceneMode) { OnSceneLoaded(loaded); });
}

void NavigationSettings::OnSceneLoaded(const Scene* scene) {
    // The notice is not limited to this scene, so others are passed over until its own arrives.
    if (scene->Handle() != _sceneHandle) return;
    SceneManager::SceneLoaded.Remove(_loadedToken);
    _loadedToken = 0;
    if (!_baked) Bake();
}

void NavigationSettings::Start() {
    if (!_baked) Bake();
}

void NavigationSettings::LateUpdate() {
    if (!_crowd) return;
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    // Agents may leave (or be destroyed) while they step; the pass walks a copy.
    const std::vector<ObjRef<NavAgent>> agents = _agents;
    // One removed mid-pass but still alive gets its second call from the copy; one added mid-pass
    // waits for the next frame.
    for (const auto& ref : agents)
        if (NavAgent* agent = ref.Get()) agent->BeforeCrowdStep(*this);
    _crowd->Update(dt);
    for (const auto& ref : agents)
        if (NavAgent* agent = ref.Get()) agent->AfterCrowdStep(*this);
    std::erase_if(_agents, [](const ObjRef<NavAgent>& ref) { return !ref.Get(); });
}

void NavigationSettings::OnDestroy() {
    // The subscribed lambda holds a raw `this`, so it must not outlive the component.
    if (_loadedToken) SceneManager::SceneLoaded.Remove(_loadedToken);
    _loadedToken = 0;
    for (const auto& ref : _agents)
        if (NavAgent* agent = ref.Get()) agent->Unseat();
    _crowd.reset();
    _mesh.reset();
    Unregister();
}

void NavigationSettings::Bake() {
    Scene* scene = GetGameObject()->GetScene();
    // Second settings in a scene stop here, since the registry entry belongs to the first.
    if (!scene || Of(scene) != this) return;
    // Set before the outcome is known: a bake that finds nothing walkable still counts as done,
    // and Start does not repeat it.
    _baked = true;
    for (const auto& ref : _agents)
        if (NavAgent* agent = ref.Get()) agent->Unseat();
    _crowd.reset();
    _mesh.reset();

    const LayerMask layers = LayerMask::FromNames(Layers);
    for (const std::string& name : Layers)
        if (LayerMask::NameToLayer(name) < 0)
            Log::Warning("NavigationSettings on '{}': unknown layer \"{}\" in Layers", GetGameObject()->HierarchyPath(),
                         name);
    const auto start = std::chrono::steady_clock::now();
    const NavGeometry geometry = CollectNavGeometry(*scene, layers);
    // The braces fill NavBakeConfig by position with five floats, so a swapped pair would compile
    // unnoticed.
    _mesh = BakeNavMesh(geometry, {AgentRadius, AgentHeight, StepHeight, MaxSlope, CellSize}, scene->Name());
    if (!_mesh) return;
    // The last argument is twice the radius but at least 1: a radius of 0.3 gives 1.0, one of 0.8
    // gives 1.6.
    _crowd = std::make_unique<NavCrowd>(*_mesh, kCrowdCapacity, std::max(1.0f, AgentRadius * 2.0f));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("Navigation of '{}': {} polygons from {} triangles in {:.1f} ms", scene->Name(), _mesh->PolygonCount(),
              geometry.TriangleCount(), ms);
}

void NavigationSettings::AddAgent(NavAgent* agent) {
    const ObjRef<NavAgent> ref(agent);
    // A duplicate would be stepped twice a frame.
    if (std::find(_agents.begin(), _agents.end(), ref) == _agents.end()) _agents.push_back(ref);
}

void NavigationSettings::RemoveAgent(NavAgent* agent) {
    std::erase(_agents, ObjRef<NavAgent>(agent));
}

bool NavigationSettings::Validate(std::string_view prefix) const {
    bool ok = true;
    // A failed check only clears `ok` and the rest still run, so one call reports every bad value.
    auto check = [&](float value, bool positive, const char* name) {
        if (positive ? value > 0.0f : value >= 0.0f) return;
        Log::Error("{} {} must be {}", prefix, name, positive ? "positive" : "0 or more");
        ok = false;
    };
    check(AgentRadius, false, "AgentRadius");
    check(AgentHeight, true, "AgentHeight");
    check(StepHeight, false, "StepHeight");
    check(CellSize, true, "CellSize");
    // Negated as a whole so that NaN, which fails both comparisons, is refused as well.
    if (!(MaxSlope >= 0.0f && MaxSlope <= 90.0f)) {
        Log::Error("{} MaxSlope must lie between 0 and 90 degrees", prefix);
        ok = false;
    }
    return ok;
}

void NavigationSettings::Register() {
    Scene* scene = GetGameObject()->GetScene();
    if (!scene) return;
    _sceneHandle = scene->Handle();
    ObjRef<NavigationSettings>& entry = Registry()[_sceneHandle];
    // The first settings of a scene serve it; another one only logs.
    if (entry.Get() && entry.Get() != this) {
        Log::Warning("NavigationSettings on '{}': its scene already has navigation settings; these are unused",
                     GetGameObject()->HierarchyPath());
        return;
    }
    entry = this;
}

void NavigationSettings::Unregister() {
    const auto it = Registry().find(_sceneHandle);
    // An entry held by other live settings stays; only this one's own or an empty one is erased.
    if (it != Registry().end() && (it->second.Get() == this || !it->second.Get())) Registry().erase(it);
}

}  // namespace engine
