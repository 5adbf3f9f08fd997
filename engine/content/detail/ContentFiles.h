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

enum class FileRead { Ok, Missing, Malformed };

/// Parses root/<path>.json into `out`. A malformed file logs one error line naming it; a
/// missing one logs nothing (callers say who asked for it).
FileRead ReadContentFile(const std::string& path, nlohmann::json& out);

/// Parses JSON text; a malformed text logs one error line naming `file`.
bool ParseContentText(std::string_view text, const std::string& file, nlohmann::json& out);

enum class AssetLookup { Found, Missing, NotAsset, Broken };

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

enum class TemplateLookup { Found, Missing, Broken };

struct TemplateLookupResult {
    TemplateLookup Status = TemplateLookup::Missing;
    GameObject* Root = nullptr;
};

/// The cached inert root of the template at `path`, built on first use. Problems inside the
/// file log as usual; a missing file logs nothing here.
TemplateLookupResult FindTemplate(std::string_view path);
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
