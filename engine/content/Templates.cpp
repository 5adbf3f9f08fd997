// The template cache: each template file is built once into an inert tree that instantiation
// copies. A template's root is cached before its fields are read, so a template may reference
// itself ({"$template": ...} in a spawner's field); including itself as a child is refused.
// A template placed inside another is built within what is left of the outer tree's depth; when
// it does not fit there it is not cached, since on its own it may be fine.
#include "engine/content/Content.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/content/detail/ObjectFile.h"
#include "engine/core/Log.h"

#include <set>
#include <unordered_map>

namespace engine {
namespace detail {
namespace {

struct TemplateEntry {
    TemplateLookup Status = TemplateLookup::Broken;
    ObjRef<GameObject> Root;
    int Height = 0;
};

struct TemplateState {
    std::unordered_map<std::string, TemplateEntry> Entries;
    std::unordered_map<ObjectId, std::string> PathOfRoot;
    std::set<std::string> Building;
};

TemplateState& State() {
    static TemplateState state;
    return state;
}

TemplateLookupResult Broken(const std::string& path) {
    State().Entries[path] = TemplateEntry{};
    return {TemplateLookup::Broken, nullptr};
}

}  // namespace

TemplateLookupResult FindTemplate(std::string_view rawPath, int placedAtLevel) {
    TemplateState& state = State();
    const std::string path = Content::NormalizePath(rawPath);
    if (auto it = state.Entries.find(path); it != state.Entries.end()) {
        if (it->second.Status == TemplateLookup::Broken) return {TemplateLookup::Broken, nullptr};
        if (GameObject* root = it->second.Root.Get()) {
            const int height = it->second.Height;
            if (placedAtLevel + height > ContentLimits::MaxObjectDepth) return {TemplateLookup::TooDeep};
            return {TemplateLookup::Found, root, height};
        }
        // Destroyed behind the cache's back (the engine loop's shutdown): build it again.
        state.PathOfRoot.erase(it->second.Root.Id());
        state.Entries.erase(it);
    }
    const std::string file = path + ".json";
    if (state.Building.count(path)) {
        Log::Error("{}: the template includes itself", file);
        return {TemplateLookup::Broken, nullptr};
    }
    NestedFileRead nested;
    if (!nested.Entered()) return {TemplateLookup::TooDeep};
    nlohmann::json json;
    FileRead read = ReadContentFile(path, json);
    if (read == FileRead::Missing) return {TemplateLookup::Missing, nullptr};
    if (read != FileRead::Ok) return Broken(path);
    if (json.is_object() && json.contains("$type")) {
        Log::Error("{}: is a configuration asset, not a template", file);
        return Broken(path);
    }
    if (json.is_object() && json.contains("objects")) {
        Log::Error("{}: is a scene, not a template", file);
        return Broken(path);
    }

    ObjectFileReader reader(file, placedAtLevel);
    state.Building.insert(path);
    GameObject* root = reader.Build(json, "");
    state.Building.erase(path);
    if (!root && reader.TooDeep() && placedAtLevel > 0) return {TemplateLookup::TooDeep};
    if (!root) return Broken(path);
    const int height = reader.Height();
    state.Entries[path] = TemplateEntry{TemplateLookup::Found, ObjRef<GameObject>(root), height};
    state.PathOfRoot[root->Id()] = path;
    reader.ReadFields();
    return {TemplateLookup::Found, root, height};
}

const std::string* TemplatePathOf(ObjectId root) {
    auto& byRoot = State().PathOfRoot;
    auto it = byRoot.find(root);
    return it == byRoot.end() ? nullptr : &it->second;
}

void ClearTemplateCache() {
    TemplateState& state = State();
    std::vector<ObjRef<GameObject>> roots;
    for (auto& [path, entry] : state.Entries) roots.push_back(entry.Root);
    state.Entries.clear();
    state.PathOfRoot.clear();
    for (const ObjRef<GameObject>& root : roots)
        if (GameObject* o = root.Get()) Object::DestroyImmediate(o);
}

}  // namespace detail

ObjRef<GameObject> Content::LoadTemplate(std::string_view path) {
    const std::string key = NormalizePath(path);
    if (key.empty()) {
        Log::Error("Content: a template was asked for by an empty path");
        return {};
    }
    detail::TemplateLookupResult found = detail::FindTemplate(key);
    if (found.Status == detail::TemplateLookup::Missing)
        Log::Error("{}.json: no such file under the content root", key);
    if (found.Status == detail::TemplateLookup::TooDeep)
        Log::Error("{}.json: is asked for inside more than {} content files being read; not loaded", key,
                   ContentLimits::MaxNestedFiles);
    return ObjRef<GameObject>(found.Root);
}

}  // namespace engine
