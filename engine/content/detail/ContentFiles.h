#pragma once
/// Internal to the content loader: reading content files as parsed JSON and the asset cache's
/// look-up for reference fields. Includes json.hpp; only content .cpp files include it.
#include "engine/content/Asset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

/// Malformed: the text cannot be parsed; Refused: the path or what it names may not be read
/// (see ContentPath.h). Both are logged by the reader.
enum class FileRead { Ok, Missing, Malformed, Refused };

/// Parses root/<path>.json into `out`. A malformed or refused file logs one error line naming
/// it; a missing one logs nothing (callers say who asked for it).
FileRead ReadContentFile(const std::string& path, nlohmann::json& out);

/// Parses JSON text; any error of the JSON library (malformed text, a number out of range,
/// nesting deeper than ContentLimits::MaxJsonDepth) is one error line naming `file`.
bool ParseContentText(std::string_view text, const std::string& file, nlohmann::json& out);

/// While alive, counts one more content file read inside the ones being read (a reference in a
/// field loads the file it names). Entered() is false, and nothing is counted, when that file
/// would lie deeper than ContentLimits::MaxNestedFiles.
class NestedFileRead {
public:
    NestedFileRead();
    ~NestedFileRead();
    NestedFileRead(const NestedFileRead&) = delete;
    NestedFileRead& operator=(const NestedFileRead&) = delete;
    bool Entered() const { return _entered; }

private:
    bool _entered;
};

/// TooDeep: the file was not read because it lies too deep in a chain of references (nothing is
/// logged or cached; the referring field says so).
enum class AssetLookup { Found, Missing, NotAsset, Broken, TooDeep };

struct AssetLookupResult {
    AssetLookup Status = AssetLookup::Missing;
    std::shared_ptr<Asset> Found;
};

/// The cached asset at `path`, loading it on first use. Problems inside the file log as usual;
/// a missing file or a file that is not an asset logs nothing here.
AssetLookupResult FindAsset(std::string_view path);

/// Creates an asset of the type named by `json["$type"]` and reads its fields; `file` names it in
/// messages. Null, with one error line, when the type is missing, unknown or not an asset.
std::shared_ptr<Asset> ReadEmbeddedAsset(const nlohmann::json& json, ReadContext& ctx,
                                         const std::string& where);

/// TooDeep: the template does not fit where it is asked for (placed too deep, or read inside too
/// many files); nothing is logged or cached.
enum class TemplateLookup { Found, Missing, Broken, TooDeep };

struct TemplateLookupResult {
    TemplateLookup Status = TemplateLookup::Missing;
    GameObject* Root = nullptr;
    int Height = 0;  ///< levels of the template's tree (see ContentLimits::MaxObjectDepth)
};

/// The cached inert root of the template at `path`, built on first use. Problems inside the
/// file log as usual; a missing file logs nothing here. `placedAtLevel` is the level of the
/// object that places the template in a tree (0 when it is asked for on its own).
TemplateLookupResult FindTemplate(std::string_view path, int placedAtLevel = 0);
/// The template path of a cached template root, or null for any other object.
const std::string* TemplatePathOf(ObjectId root);
/// Destroys every cached template tree.
void ClearTemplateCache();

/// The scene names of SceneList.json in build order; false (one error line) when the list is
/// missing or malformed. Entries that are not names, or name no scene file, are one error each.
bool ReadSceneList(std::vector<std::string>& names);

/// "<file>" or "<file>: <path>", the location in messages about an object or component of a file.
std::string Where(const std::string& file, const std::string& path);

}  // namespace engine::detail
