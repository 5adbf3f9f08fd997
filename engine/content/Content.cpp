// The configuration asset cache. An asset is cached before its fields are read, so a chain of
// references that comes back to it finds the (partly read) object instead of loading it again.
#include "engine/content/Content.h"

#include "engine/content/ContentLimits.h"
#include "engine/content/ContentPath.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace engine {

namespace fs = std::filesystem;

// The loading code in the unnamed namespace below cannot be named as a friend in Content.h.
// Content befriends this struct instead, and it forwards to the private SetIdentity.
struct ContentAccess {
    static void SetIdentity(Asset& asset, std::string name, std::string path) {
        Content::SetIdentity(asset, std::move(name), std::move(path));
    }
};

namespace {

// What is remembered of one file. Loaded is set only together with Found. The default Missing is
// overwritten as soon as LoadEntry makes an entry, so a stored status is Found, NotAsset or
// Broken.
struct CacheEntry {
    detail::AssetLookup Status = detail::AssetLookup::Missing;
    std::shared_ptr<Asset> Loaded;
};

struct ContentState {
    std::string Root = "content";
    // Keyed by normalized path without extension, so "Maps\Forest.json" and "Maps/Forest" share
    // one entry.
    std::unordered_map<std::string, CacheEntry> Assets;
    int NestedFiles = 0;  // content files being read, one inside another
};

// The state is built on first use, so code that runs during static initialization can already call
// Content.
ContentState& State() {
    static ContentState state;
    return state;
}

const TypeInfo& AssetType() {
    return TypeRegistry::Instance().Get<Asset>();
}

std::string Stem(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The type an asset file names, or null with one error line.
const TypeInfo* AssetTypeOf(const nlohmann::json& tag, const std::string& file, const std::string& where) {
    // The messages below add their text directly after this prefix, so a non-empty `where` has to
    // bring its own trailing separator.
    std::string prefix = file + ": " + where;
    if (!tag.is_string()) {
        Log::Error("{}has a \"$type\" that is not a string", prefix);
        return nullptr;
    }
    const std::string& name = tag.get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (!type) {
        Log::Error("{}names unknown type \"{}\"", prefix, name);
        return nullptr;
    }
    if (!type->IsDerivedFrom(AssetType())) {
        Log::Error("{}names type \"{}\", which is not an asset", prefix, name);
        return nullptr;
    }
    if (!type->CanCreate()) {
        Log::Error("{}names type \"{}\", which cannot be made", prefix, name);
        return nullptr;
    }
    return type;
}

// Takes ownership of the new object. Both callers pass a type from AssetTypeOf, which has already
// checked that it derives from Asset and can be created.
std::shared_ptr<Asset> Make(const TypeInfo& type) {
    return std::shared_ptr<Asset>(type.CreateAs<Asset>());
}

// Fills the asset through its registered type. A JSON exception stops the reading but not the
// load: it is logged and counted, and the caller keeps the partly filled asset.
void ReadFields(const nlohmann::json& json, Asset& asset, ReadContext& ctx) {
    const TypeInfo* type = TypeOf(asset);
    try {
        // The cast to void* gives the address of the most derived object, which can differ from
        // that of its Asset part.
        ReadJsonValue(json, *type, dynamic_cast<void*>(&asset), ctx);
    } catch (const nlohmann::json::exception& e) {
        // The fields read before it keep their values.
        ++ctx.Errors;
        Log::Error("{}: cannot be read further: {}", ctx.File, e.what());
    }
}

detail::AssetLookupResult LoadEntry(const std::string& path) {
    ContentState& state = State();
    // Looked up before the nesting guard, so a reference back to an asset still being read costs
    // no level and ends the cycle here.
    if (auto it = state.Assets.find(path); it != state.Assets.end())
        return {it->second.Status, it->second.Loaded};

    // Lives until the function returns, so files loaded by ReadFields below count as nested in
    // this one. TooDeep is not cached; the same path can still load later from a shallower place.
    detail::NestedFileRead nested;
    if (!nested.Entered()) return {detail::AssetLookup::TooDeep, nullptr};
    nlohmann::json json;
    detail::FileRead read = detail::ReadContentFile(path, json);
    // A missing file is not remembered: it may be written later (tools, tests).
    if (read == detail::FileRead::Missing) return {detail::AssetLookup::Missing, nullptr};
    CacheEntry& entry = state.Assets[path];  // map references survive later insertions
    // Set ahead of the checks so that each early return for a bad file or type leaves Broken
    // behind. Later lookups then answer from the cache without reading or logging again, until
    // ClearCache.
    entry.Status = detail::AssetLookup::Broken;
    if (read != detail::FileRead::Ok) return {entry.Status, nullptr};
    auto tag = json.is_object() ? json.find("$type") : json.end();
    if (!json.is_object() || tag == json.end()) {
        // Not logged here, because LoadAllAssets passes over scenes and templates silently, while
        // LoadAsset reports this status itself.
        entry.Status = detail::AssetLookup::NotAsset;
        return {entry.Status, nullptr};
    }
    std::string file = path + ".json";
    const TypeInfo* type = AssetTypeOf(*tag, file, "");
    if (!type) return {entry.Status, nullptr};
    std::shared_ptr<Asset> asset = Make(*type);
    ContentAccess::SetIdentity(*asset, Stem(path), path);
    // The entry has to be complete before ReadFields, which may come back to this path. Field
    // errors are logged under this file's name but leave the status at Found.
    entry.Status = detail::AssetLookup::Found;
    entry.Loaded = asset;
    ReadContext ctx{file};
    ReadFields(json, *asset, ctx);
    return {detail::AssetLookup::Found, asset};
}

}  // namespace

void Content::SetIdentity(Asset& asset, std::string name, std::string path) {
    asset._name = std::move(name);
    asset._path = std::move(path);
}

// Cache keys are relative to the root, so entries kept from the old root would answer for files of
// the new one.
void Content::SetRoot(std::string root) {
    ClearCache();
    State().Root = std::move(root);
}

const std::string& Content::Root() {
    return State().Root;
}

// Only the cache's own shared pointers are dropped. An asset held elsewhere stays alive, and the
// next load of its path makes a second, separate object.
void Content::ClearCache() {
    State().Assets.clear();
    detail::ClearTemplateCache();
}

// Works on the text alone: "\Maps\Forest.json" becomes "/Maps/Forest.json", then
// "Maps/Forest.json", then "Maps/Forest". A bare ".json" ends up empty, and ".." segments are left
// for ContentPathProblem to refuse.
std::string Content::NormalizePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    while (out.starts_with("./")) out.erase(0, 2);
    while (out.starts_with('/')) out.erase(0, 1);
    if (out.ends_with(".json")) out.resize(out.size() - 5);
    return out;
}

std::shared_ptr<Asset> Content::LoadAsset(std::string_view path, const TypeInfo& type) {
    std::string key = NormalizePath(path);
    std::string file = key + ".json";
    if (key.empty()) {
        Log::Error("Content: an asset was asked for by an empty path");
        return nullptr;
    }
    detail::AssetLookupResult found = detail::FindAsset(key);
    // FindAsset is silent about Missing, NotAsset and TooDeep, so each request for such a path
    // logs its own line here.
    switch (found.Status) {
        case detail::AssetLookup::Missing:
            Log::Error("{}: no such file under the content root", file);
            return nullptr;
        case detail::AssetLookup::NotAsset:
            Log::Error("{}: is not a configuration asset (no \"$type\")", file);
            return nullptr;
        case detail::AssetLookup::Broken:
            return nullptr;  // the file's own problem was logged when it was read
        case detail::AssetLookup::TooDeep:
            Log::Error("{}: is asked for inside more than {} content files being read; not loaded", file,
                       ContentLimits::MaxNestedFiles);
            return nullptr;
        case detail::AssetLookup::Found:
            break;
    }
    const TypeInfo* actual = TypeOf(*found.Found);
    // Content::Load casts the result statically to T and relies on this check. Derived types pass.
    if (!actual->IsDerivedFrom(type)) {
        Log::Error("{}: is a {}, not a {}", file, actual->Name(), type.Name());
        return nullptr;
    }
    return found.Found;
}

std::vector<std::string> Content::ListFiles(std::string_view folder) {
    std::vector<std::string> out;
    fs::path root(State().Root);
    // Normalizing also strips a leading slash; joining an absolute path to root would replace root
    // altogether.
    fs::path start = root / NormalizePath(folder);
    std::error_code ec;
    if (!fs::is_directory(start, ec)) return out;
    // The error_code overloads keep the walk from throwing. An error while advancing ends it, and
    // the files found so far are returned.
    for (fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Relative to the root and not to `folder`, so listing "Maps" gives "Maps/Forest", which
        // can be passed straight to Load.
        std::string rel = it->path().lexically_relative(root).generic_string();
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    // Directory order is unspecified; sorting makes results repeatable. Uppercase sorts before
    // lowercase, so "Maps/Z" comes before "Maps/a".
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::shared_ptr<Asset>> Content::LoadAllAssets(std::string_view folder, const TypeInfo& type) {
    std::vector<std::shared_ptr<Asset>> out;
    for (const std::string& path : ListFiles(folder)) {
        detail::AssetLookupResult found = detail::FindAsset(path);
        if (found.Status == detail::AssetLookup::Found && TypeOf(*found.Found)->IsDerivedFrom(type))
            out.push_back(std::move(found.Found));
    }
    return out;
}

namespace detail {

std::string Where(const std::string& file, const std::string& path) {
    return path.empty() ? file : file + ": " + path;
}

// With a limit of 64, nested reads enter while the count is 0 to 63, and the next one sees 64 and
// is turned away. A refused guard leaves the count alone, and its destructor does too.
NestedFileRead::NestedFileRead() : _entered(State().NestedFiles < ContentLimits::MaxNestedFiles) {
    if (_entered) ++State().NestedFiles;
}

NestedFileRead::~NestedFileRead() {
    if (_entered) --State().NestedFiles;
}

// Missing is returned without a log line because only the caller knows whether that is an error.
// Callers add no message of their own for Refused or Malformed.
FileRead ReadContentFile(const std::string& path, nlohmann::json& out) {
    const std::string file = path + ".json";
    std::string text, problem;
    switch (ReadContentBytes(file, text, problem)) {
        case ContentFileStatus::Missing:
            return FileRead::Missing;
        case ContentFileStatus::Refused:
            Log::Error("{}: {}; not read", file, problem);
            return FileRead::Refused;
        case ContentFileStatus::Ok:
            break;
    }
    return ParseContentText(text, file, out) ? FileRead::Ok : FileRead::Malformed;
}

AssetLookupResult FindAsset(std::string_view path) {
    return LoadEntry(Content::NormalizePath(path));
}

// The asset belongs to the field that embeds it: it is not cached, gets no name or path, and its
// errors are counted in the owning file's context.
std::shared_ptr<Asset> ReadEmbeddedAsset(const nlohmann::json& json, ReadContext& ctx,
                                         const std::string& where) {
    auto tag = json.find("$type");
    if (tag == json.end()) {
        ++ctx.Errors;
        Log::Error("{}: {}needs \"$type\" naming an asset type", ctx.File, where);
        return nullptr;
    }
    const TypeInfo* type = AssetTypeOf(*tag, ctx.File, where);
    if (!type) {
        // AssetTypeOf logs the problem but has no context to count it in.
        ++ctx.Errors;
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Make(*type);
    ReadFields(json, *asset, ctx);
    return asset;
}

}  // namespace detail
}  // namespace engine
