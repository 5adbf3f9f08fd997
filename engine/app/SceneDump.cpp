/*
 * Builds one JSON document from the scene manager, the live objects and, through an installed
 * provider, the running scene's entities. SceneDumpText gathers everything in memory; DumpObject
 * makes one entry per object and WriteSceneDump only puts the text in a file. The provider must be
 * set before the dump for entities to appear. Keys keep the order in which they are assigned, so
 * reordering assignments changes the output.
 */
#include "engine/app/SceneDump.h"

#include "engine/app/DumpFields.h"
#include "engine/app/EntityDump.h"
#include "engine/core/Log.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {
namespace {

using nlohmann::ordered_json;

// Returns a reference so that the setter can replace the provider in place; it is created on first
// use, whatever the static initialisation order.
std::function<std::shared_ptr<EcsWorld>()>& WorldProvider() {
    static std::function<std::shared_ptr<EcsWorld>()> provider;
    return provider;
}

ordered_json Vec(glm::vec3 v) {
    return ordered_json::array({v.x, v.y, v.z});
}

// The bounds of the object's rectangle in the pixels pointer events use; absent for non-UI
// objects, null under a world-space canvas (which takes no pointer input).
void AddScreenRect(const GameObject& object, ordered_json& entry) {
    const Canvas* canvas = ui::RootCanvasOf(object);
    if (!canvas) return;
    if (!canvas->IsScreenSpace()) {
        entry["screenRect"] = nullptr;
        return;
    }
    const std::array<glm::vec2, 4> corners = ui::ScreenCorners(object);
    // A turned rectangle has corners off the axes, so the dump gives the box around all four.
    const UIRect r = UIRect::Bounds(corners.data(), corners.size());
    entry["screenRect"] =
        ordered_json::array({ShortestFloat(r.x), ShortestFloat(r.y), ShortestFloat(r.width), ShortestFloat(r.height)});
}

ordered_json DumpObject(GameObject& o) {
    const Transform& t = *o.GetTransform();
    ordered_json entry;
    entry["name"] = o.Name();
    entry["path"] = o.HierarchyPath();
    entry["scene"] = o.GetScene() ? o.GetScene()->Name() : std::string();
    entry["activeSelf"] = o.ActiveSelf();
    entry["activeInHierarchy"] = o.ActiveInHierarchy();
    entry["layer"] = o.Layer();
    entry["tag"] = o.Tag();
    entry["position"] = Vec(t.Position());
    entry["rotation"] = Vec(t.EulerAngles());
    entry["scale"] = Vec(t.LossyScale());
    ordered_json components = ordered_json::array();
    ordered_json fields = ordered_json::array();
    for (Component* c : o.Components()) {
        components.push_back(c->TypeName());
        // The cast to a void pointer gives the start of the most derived object, which can differ
        // from the address of its Component base.
        fields.push_back(DumpFields(TypeOf(*c), dynamic_cast<const void*>(c)));
    }
    entry["components"] = std::move(components);
    entry["fields"] = std::move(fields);
    AddScreenRect(o, entry);
    return entry;
}

ordered_json DumpSceneWorld() {
    const auto& provider = WorldProvider();
    // The shared pointer is held until DumpEntities returns, so the world cannot be freed halfway
    // through.
    const std::shared_ptr<EcsWorld> world = provider ? provider() : nullptr;
    return world ? DumpEntities(*world) : ordered_json::array();
}

}  // namespace

std::string SceneDumpText() {
    ordered_json root;
    Scene* active = SceneManager::GetActiveScene();
    // Both branches are wrapped because a conditional needs one common type; no active scene is
    // written as null.
    root["activeScene"] = active ? ordered_json(active->Name()) : ordered_json(nullptr);
    ordered_json scenes = ordered_json::array();
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i)->Name());
    root["scenes"] = scenes;
    ordered_json objects = ordered_json::array();
    SceneRuntime::ForEachObject(true, [&](GameObject& o) {
        objects.push_back(DumpObject(o));
        return true;
    });
    root["objects"] = std::move(objects);
    root["entities"] = DumpSceneWorld();
    // Strings from content may hold broken UTF-8; the dump still gets written.
    return root.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

bool WriteSceneDump(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << SceneDumpText() << '\n';
    // Tests the stream again, so a failed open and a failed write take the same error path.
    // Opening has already emptied an existing file.
    if (!out) {
        Log::Error("Scene dump could not be written to '{}'", path);
        return false;
    }
    return true;
}

void SetSceneDumpWorldProvider(std::function<std::shared_ptr<EcsWorld>()> provider) {
    WorldProvider() = std::move(provider);
}

}  // namespace engine
