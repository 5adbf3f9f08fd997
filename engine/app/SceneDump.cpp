#include "engine/app/SceneDump.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {
namespace {

nlohmann::ordered_json Vec(glm::vec3 v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

}  // namespace

std::string SceneDumpText() {
    using nlohmann::ordered_json;
    ordered_json root;
    Scene* active = SceneManager::GetActiveScene();
    root["activeScene"] = active ? ordered_json(active->Name()) : ordered_json(nullptr);
    ordered_json scenes = ordered_json::array();
    for (int i = 0; i < SceneManager::SceneCount(); ++i)
        scenes.push_back(SceneManager::GetSceneAt(i)->Name());
    root["scenes"] = scenes;
    ordered_json objects = ordered_json::array();
    SceneRuntime::ForEachObject(true, [&](GameObject& o) {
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
        for (Component* c : o.Components()) components.push_back(c->TypeName());
        entry["components"] = components;
        objects.push_back(std::move(entry));
        return true;
    });
    root["objects"] = objects;
    return root.dump(2);
}

bool WriteSceneDump(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << SceneDumpText() << '\n';
    if (!out) {
        Log::Error("Scene dump could not be written to '{}'", path);
        return false;
    }
    return true;
}

}  // namespace engine
