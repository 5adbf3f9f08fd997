// {"$asset": "path"} and embedded {"$type": ...} reading and writing for AssetRef fields.
#include "engine/content/AssetRef.h"

#include "engine/content/Content.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentPath.h"
#include "engine/content/detail/ContentFiles.h"
#include "engine/reflect/CustomLeaf.h"
#include "engine/reflect/Json.h"

#include <fmt/core.h>

namespace engine {

Asset* AssetRefBase::GetAsset() const {
    if (_owned) return _owned.get();
    // The cache keeps loaded assets alive, so the pointer outlives this temporary.
    return _loaded.lock().get();
}

void AssetRefBase::Reset() {
    _loaded.reset();
    _owned.reset();
    // The path must go too: WriteAssetRef writes a remaining path as a reference even when there
    // is no asset.
    _path.clear();
}

// An embedded asset has no path to find it by, so the reference shares its ownership. A loaded one
// is held weakly, with its path kept beside it.
void AssetRefBase::Assign(const std::shared_ptr<Asset>& asset) {
    Reset();
    if (!asset) return;
    if (asset->IsEmbedded()) {
        _owned = asset;
    } else {
        _loaded = asset;
        _path = asset->Path();
    }
}

namespace detail {
namespace {

const TypeInfo& ExpectedTypeOf(const AssetRefBase& ref) {
    const TypeInfo* type = TypeRegistry::Instance().FindByType(ref.ExpectedType());
    // An unregistered type is an error in the program and not in the content, so it throws instead
    // of going through the reader.
    if (!type)
        throw std::logic_error(std::string("AssetRef to unregistered asset type ") +
                               ref.ExpectedType().name());
    return *type;
}

// The reference is emptied first and assigned only at the end of a successful branch, so every
// error return leaves it empty.
void ReadAssetRef(const nlohmann::json& json, AssetRefBase& ref, CustomLeafReader& reader) {
    ref.Reset();
    if (json.is_null()) return;
    const TypeInfo& expected = ExpectedTypeOf(ref);
    auto pathNode = json.is_object() ? json.find("$asset") : json.end();
    if (json.is_object() && pathNode != json.end()) {
        if (!pathNode->is_string()) return reader.Error("has an \"$asset\" that is not a string");
        const std::string& raw = pathNode->get_ref<const std::string&>();
        // The path is checked as written, before it is normalized, so the message quotes the text
        // that stands in the file.
        if (std::string problem = ContentPathProblem(raw); !problem.empty())
            return reader.Error("names \"" + raw + "\", which " + problem);
        std::string path = Content::NormalizePath(raw);
        AssetLookupResult found = FindAsset(path);
        switch (found.Status) {
            case AssetLookup::Missing:
                return reader.Error("references missing asset \"" + path + "\"");
            case AssetLookup::NotAsset:
                return reader.Error("references \"" + path + "\", which is not a configuration asset");
            case AssetLookup::Broken:
                return;  // that file's problem was logged when it was read
            case AssetLookup::TooDeep:
                return reader.Error(
                    fmt::format("references asset \"{}\" inside more than {} content files "
                                "being read; left empty",
                                path, ContentLimits::MaxNestedFiles));
            case AssetLookup::Found:
                break;
        }
        // The lookup knows only the path, so the type is checked here: a path to an AudioMixer in
        // an AudioMixerGroup field is refused.
        const TypeInfo* actual = TypeOf(*found.Found);
        if (!actual->IsDerivedFrom(expected))
            return reader.Error("references \"" + path + "\", a " + actual->Name() + ", not a " +
                                expected.Name());
        ref.Assign(found.Found);
        return;
    }
    // Reached only without an "$asset" key, so an object with both keys is read as a path.
    if (json.is_object() && json.contains("$type")) {
        std::string where = "field \"" + reader.Path() + "\" ";
        std::shared_ptr<Asset> embedded = ReadEmbeddedAsset(json, reader.Context(), where);
        if (!embedded) return;
        const TypeInfo* actual = TypeOf(*embedded);
        if (!actual->IsDerivedFrom(expected))
            return reader.Error("embeds a " + actual->Name() + ", not a " + expected.Name());
        ref.Assign(embedded);
        return;
    }
    reader.Error("expects {\"$asset\": path}, an object with \"$type\", or null");
}

void WriteAssetRef(const AssetRefBase& ref, nlohmann::ordered_json& out, const WriteOptions& options) {
    Asset* asset = ref.GetAsset();
    if (!asset) {
        // A path whose asset is gone is still written, so saving never loses the reference.
        out = ref.Path().empty() ? nlohmann::ordered_json(nullptr)
                                 : nlohmann::ordered_json{{"$asset", ref.Path()}};
        return;
    }
    if (!ref.IsEmbedded()) {
        out = {{"$asset", asset->Path()}};
        return;
    }
    WriteOptions embedded = options;
    // Forced whatever the caller's options say, because ReadAssetRef recognizes an embedded asset
    // only by its "$type".
    embedded.WriteType = true;
    // The cast to void gives the address of the complete object, which is what the fields of its
    // actual type are relative to; the Asset base need not start at that address.
    out = ToJson(*TypeOf(*asset), dynamic_cast<const void*>(asset), embedded);
}

}  // namespace
}  // namespace detail

void RegisterAssetRefCodec() {
    // Registered once for the common base; each reference names its own asset type through
    // ExpectedType when it is read.
    RegisterCustomLeafCodec<AssetRefBase>("AssetRef", &detail::ReadAssetRef, &detail::WriteAssetRef);
}

}  // namespace engine
