/*
 * Checks the whole content folder in one pass by loading each file through the same readers as
 * normal loading, then running the Validate hooks on what came out. A file is tried as an asset
 * first, then as a scene if it has "objects", and otherwise as a template. Loading trouble is not
 * returned by the readers but counted from the log, so a capture stays open for the whole run.
 * Hooks log into that same capture, and their lines are tallied apart and subtracted at the end,
 * which keeps loading problems and failed checks separate.
 */
#include "engine/content/ContentValidation.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/Content.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/content/detail/ObjectFile.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <filesystem>

namespace engine {
namespace {

/// Error and warning lines.
int Count(const LogCapture& capture) {
    // Each comparison adds 1 or 0, so information lines leave the count unchanged.
    int n = 0;
    for (const LogLine& line : capture.Lines()) n += line.Level == LogLevel::Warning || line.Level == LogLevel::Error;
    return n;
}

/// Runs one Validate hook; the lines it logs are its own report, not loading problems.
template <class T>
bool RunHook(const T& checked, const std::string& prefix, int& hookLines) {
    // This capture sits inside the one ValidateContent holds, and both see the hook's lines.
    // Adding them to hookLines is what lets the caller take them out of its own total.
    LogCapture hook;
    bool ok = checked.Validate(prefix);
    hookLines += Count(hook);
    return ok;
}

/// Runs Validate on every component of a tree; returns how many failed.
int ValidateTree(const GameObject& root, const std::string& file, int& hookLines) {
    int failed = 0;
    for (Component* c : root.GetComponentsInChildren<Component>(true)) {
        std::string prefix =
            file + ": " + c->GetGameObject()->HierarchyPath() + " (" + ComponentTypeName(*c) + ")";
        // A false result adds one, however many lines the hook logged.
        failed += !RunHook(*c, prefix, hookLines);
    }
    return failed;
}

// Builds the scene's objects, reads their fields, validates and destroys, without attaching
// anything to a scene. The caller has already made sure that "objects" exists; here it must also
// be an array.
int ValidateScene(const std::string& path, const nlohmann::json& json, int& hookLines) {
    const std::string file = path + ".json";
    const auto& objects = json["objects"];
    if (!objects.is_array()) {
        Log::Error("{}: field \"objects\" expects an array", file);
        return 0;
    }
    detail::NestedFileRead nested;
    detail::ObjectFileReader reader(file);
    std::vector<ObjRef<GameObject>> roots;
    for (std::size_t i = 0; i < objects.size(); ++i)
        roots.emplace_back(reader.Build(objects[i], "objects[" + std::to_string(i) + "]"));
    // Fields are read after all objects are built, so a reference in objects[0] to something in
    // objects[2] has a target to resolve to.
    reader.ReadFields();
    int failed = 0;
    for (const ObjRef<GameObject>& root : roots)
        if (GameObject* o = root.Get()) failed += ValidateTree(*o, file, hookLines);
    // Trees are destroyed in a second loop, after the last hook has run, so a hook can still
    // follow a reference into another root. Get is asked again because a root may be null or
    // already gone.
    for (const ObjRef<GameObject>& root : roots)
        if (GameObject* o = root.Get()) Object::DestroyImmediate(o);
    return failed;
}

}  // namespace

ContentCheck ValidateContent() {
    ContentCheck check;
    LogCapture capture;
    int hookLines = 0;
    Log::Info("Validating content under '{}'", Content::Root());
    // With the error code argument a failing path gives false instead of an exception, and the
    // line logged below then counts as a problem.
    std::error_code ec;
    if (!std::filesystem::is_directory(Content::Root(), ec))
        Log::Error("Content: the content root '{}' is not a folder", Content::Root());
    for (const std::string& path : Content::ListFiles("")) {
        ++check.Files;
        if (path == "SceneList") continue;  // checked below, with the scene files it names
        const std::string file = path + ".json";
        // Through the asset cache first, so that each file's problems are logged once.
        detail::AssetLookupResult asset = detail::FindAsset(path);
        // An asset that loaded has only its hook left to run. A status other than Found or
        // NotAsset ends the work on this file, and just NotAsset goes on to be read as a scene or
        // template.
        if (asset.Status == detail::AssetLookup::Found) {
            check.FailedChecks += !RunHook(*asset.Found, file, hookLines);
            continue;
        }
        if (asset.Status != detail::AssetLookup::NotAsset) continue;
        nlohmann::json json;
        if (detail::ReadContentFile(path, json) != detail::FileRead::Ok) continue;
        if (json.is_object() && json.contains("objects")) {
            check.FailedChecks += ValidateScene(path, json, hookLines);
        } else if (ObjRef<GameObject> root = Content::LoadTemplate(path)) {
            check.FailedChecks += ValidateTree(*root, file, hookLines);
        }
    }
    std::vector<std::string> scenes;
    // The list itself is not used afterwards; reading it is done for the lines it logs, which must
    // happen before the count below.
    detail::ReadSceneList(scenes);
    // With 5 warning and error lines captured, 2 of them from hooks, Problems is 3. A hook that
    // fails silently still shows in FailedChecks.
    check.Problems = Count(capture) - hookLines;
    Log::Info("Content: {} files, {} problems, {} failed checks", check.Files, check.Problems,
              check.FailedChecks);
    return check;
}

}  // namespace engine
