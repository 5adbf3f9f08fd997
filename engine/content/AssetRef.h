#pragma once
/// A field that references a configuration asset: `{"$asset": "Weapons/Rifle"}` in content, or
/// an inline `{"$type": "Rifle", ...}` object for an asset embedded in the owning file.
#include "engine/content/Asset.h"
#include "engine/reflect/FieldTraits.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// The untyped part of AssetRef<T>: what content reading and copying see. Assets loaded from
/// files are held weakly (the Content cache owns them, so reference cycles are fine); embedded
/// assets are owned by the reference and shared by its copies.
class AssetRefBase {
public:
    /// The referenced asset, or null when empty (or when its cache entry was cleared).
    Asset* GetAsset() const;
    /// The path as written in content; empty for empty and embedded references.
    const std::string& Path() const { return _path; }
    bool IsEmbedded() const { return _owned != nullptr; }
    /// The asset type the field asks for.
    const std::type_info& ExpectedType() const { return *_expected; }
    explicit operator bool() const { return GetAsset() != nullptr; }
    void Reset();
    /// Points at `asset` (a loaded one is held weakly, an embedded one owned). The caller has
    /// checked its type against ExpectedType().
    void Assign(const std::shared_ptr<Asset>& asset);

protected:
    explicit AssetRefBase(const std::type_info& expected) : _expected(&expected) {}

private:
    const std::type_info* _expected;
    std::weak_ptr<Asset> _loaded;
    std::shared_ptr<Asset> _owned;
    std::string _path;
};
ENGINE_CUSTOM_LEAF(AssetRefBase);

/// A reference to an asset of type T (or derived). Reading one of another type is an error
/// naming the file and the field, and leaves the reference empty.
template <class T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() : AssetRefBase(typeid(T)) {}
    AssetRef(const std::shared_ptr<T>& asset) : AssetRefBase(typeid(T)) { Assign(asset); }

    T* Get() const {
        // Checked here rather than on the class: an asset type may hold references to its own kind.
        static_assert(std::is_base_of_v<Asset, T>, "AssetRef<T> needs T derived from Asset");
        return static_cast<T*>(GetAsset());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
};

}  // namespace engine
