#pragma once
/// The content root and its caches: configuration assets loaded by path ("GameSettings",
/// "Maps/Forest"), once, and shared afterwards. Data problems are one error line naming the
/// file and a null result; asking for an unregistered type is a programming error (throws).
#include "engine/content/Asset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjRef.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

class Content {
public:
    /// Points content at a folder and empties every cache. Set by the app (--content DIR).
    static void SetRoot(std::string root);
    static const std::string& Root();
    /// Forgets every loaded asset and destroys every loaded template (references to them read as
    /// empty afterwards). The engine loop's shutdown destroys templates too: clear after it.
    static void ClearCache();

    /// The asset at `path` (relative to the root, without ".json"), loaded on first use and
    /// the same object afterwards. Null, with one error line, when the file is missing,
    /// malformed, or not a T.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        static_assert(std::is_base_of_v<Asset, T>);
        return std::static_pointer_cast<T>(LoadAsset(path, TypeRegistry::Instance().Get<T>()));
    }
    static std::shared_ptr<Asset> LoadAsset(std::string_view path, const TypeInfo& type);

    /// Every asset of type T (or derived) under `folder` (and its subfolders; "" for the whole
    /// root), ordered by byte-wise comparison of their paths. Files that are not configuration
    /// assets (templates, scenes) are passed over; broken asset files log as in Load.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        static_assert(std::is_base_of_v<Asset, T>);
        std::vector<std::shared_ptr<T>> out;
        for (auto& asset : LoadAllAssets(folder, TypeRegistry::Instance().Get<T>()))
            out.push_back(std::static_pointer_cast<T>(std::move(asset)));
        return out;
    }
    static std::vector<std::shared_ptr<Asset>> LoadAllAssets(std::string_view folder, const TypeInfo& type);

    /// The inert root of the template at `path` (a file holding one object tree), built on first
    /// use: never woken, in no scene, inspectable, copied by Instantiate. Empty, with one error
    /// line, when the file is missing or cannot be read as a template.
    static ObjRef<GameObject> LoadTemplate(std::string_view path);

    /// Adds the content scene source to the SceneManager ("Lobby" is Scenes/Lobby.json) and sets
    /// its build list from SceneList.json. False, with one error line, when the list is missing
    /// or malformed (the source is added anyway); a listed scene without a file is an error line.
    static bool InstallScenes();
    /// The content path of a scene file: "Scenes/<name>".
    static std::string ScenePath(std::string_view name) { return "Scenes/" + NormalizePath(name); }

    /// Paths (without extension) of every .json file under `folder`, in byte-wise order.
    static std::vector<std::string> ListFiles(std::string_view folder);
    /// "Maps/Forest" for "Maps/Forest", "Maps\\Forest.json" or "/Maps/Forest".
    static std::string NormalizePath(std::string_view path);
    /// The file named in messages for a content path: "Maps/Forest.json".
    static std::string FileOf(std::string_view path) { return NormalizePath(path) + ".json"; }

private:
    friend struct ContentAccess;
    static void SetIdentity(Asset& asset, std::string name, std::string path);
};

}  // namespace engine
