/*
 * Builds scenes from JSON files under Scenes/ and sets up the scene manager's build list. Build
 * reads a scene file, makes its objects, then reads their fields, and finally activates the roots
 * in the target scene. ReadSceneList turns SceneList.json into names, using Has to report those
 * without a file, and InstallScenes hands the source and the names to SceneManager.
 */
#include "engine/content/ContentSceneSource.h"

#include "engine/content/Content.h"
#include "engine/content/ContentPath.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/content/detail/ObjectFile.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

bool ContentSceneSource::Has(std::string_view name) const {
    std::string fullPath, problem;
    return !name.empty() && ContentPathProblem(name).empty() &&
           ResolveContentFile(Content::ScenePath(name) + ".json", fullPath, problem) == ContentFileStatus::Ok;
}

bool ContentSceneSource::Build(std::string_view name, Scene& into) {
    const std::string path = Content::ScenePath(name);
    const std::string file = path + ".json";
    // The name is judged as given, because ScenePath strips a leading slash and would turn
    // "/Lobby" into an acceptable path.
    if (std::string problem = ContentPathProblem(name); !problem.empty()) {
        Log::Error("{}: the scene name \"{}\" {}; not read", file, name, problem);
        return false;
    }
    detail::NestedFileRead nested;
    nlohmann::json json;
    detail::FileRead read = detail::ReadContentFile(path, json);
    if (read == detail::FileRead::Missing) {
        Log::Error("{}: no such file under the content root", file);
        return false;
    }
    if (read != detail::FileRead::Ok) return false;
    auto objects = json.is_object() ? json.find("objects") : json.end();
    if (objects == json.end() || !objects->is_array()) {
        Log::Error("{}: is not a scene (expects {{\"objects\": [...]}})", file);
        return false;
    }
    detail::ObjectFileReader reader(file);
    std::vector<ObjRef<GameObject>> roots;
    roots.reserve(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i)
        roots.emplace_back(reader.Build((*objects)[i], "objects[" + std::to_string(i) + "]"));
    // Runs after the loop over all roots, so a field in objects[0] can refer to an object in
    // objects[3].
    reader.ReadFields();
    // A reference whose object is gone or was never made gives null and is skipped. Nothing enters
    // the scene before all fields are read.
    for (const ObjRef<GameObject>& root : roots)
        if (GameObject* o = root.Get()) o->ActivateInto(&into);
    return true;
}

namespace detail {

// Returns false only when the list as a whole is unusable, leaving `names` empty. Bad entries are
// logged and dropped: ["Boot", 7, "../X", "Lobby"] gives Boot and Lobby, so Lobby moves from
// position 3 to 1.
bool ReadSceneList(std::vector<std::string>& names) {
    names.clear();
    nlohmann::json json;
    FileRead read = ReadContentFile("SceneList", json);
    if (read == FileRead::Missing) {
        Log::Error("SceneList.json: no such file under the content root");
        return false;
    }
    if (read != FileRead::Ok) return false;
    auto list = json.is_object() ? json.find("scenes") : json.end();
    if (list == json.end() || !list->is_array()) {
        Log::Error("SceneList.json: expects {\"scenes\": [\"Boot\", ...]}");
        return false;
    }
    ContentSceneSource source;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        std::string field = "scenes[" + std::to_string(i) + "]";
        if (!entry.is_string()) {
            Log::Error("SceneList.json: field \"{}\" expects a scene name", field);
            continue;
        }
        const std::string& name = entry.get_ref<const std::string&>();
        if (std::string problem = ContentPathProblem(name); !problem.empty()) {
            Log::Error("SceneList.json: field \"{}\" names scene \"{}\", which {}", field, name, problem);
            continue;
        }
        if (!source.Has(name))
            Log::Error("SceneList.json: field \"{}\" names scene \"{}\", which has no file {}.json", field,
                       name, Content::ScenePath(name));
        // A scene without a file stays in the list after its error line, so it keeps its place in
        // the build order.
        names.push_back(name);
    }
    return true;
}

}  // namespace detail

bool Content::InstallScenes() {
    SceneManager::AddSource(std::make_shared<ContentSceneSource>());
    std::vector<std::string> names;
    bool ok = detail::ReadSceneList(names);
    // Also called when reading failed; the build list is then set to empty.
    SceneManager::SetBuildScenes(std::move(names));
    return ok;
}

}  // namespace engine
