/*
 * Gives content tests a scratch directory on disk and a small family of assets to load from it.
 * TempContent points the global content root at its directory, tests write files there, and loads
 * by relative path then resolve against them. The config types list their fields in a templated
 * Visit, which hands the visitor a name and a reference to the member, so the same listing can
 * serve code that fills fields and code that reads them out.
 */
#pragma once
// Shared by the content tests: a scratch content root and the asset types of a small game.
#include "engine/content/AnimationCurve.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Content.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/LayerMask.h"
#include "engine/content/Media.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace content_test {

/// A fresh content root under the temp directory; Content points at it while it lives.
class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sandbox-content-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer. The
        // iterator copy leaves out the terminator, which is why a NUL is pushed afterwards.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
        _root = buffer.data();
        engine::Content::SetRoot(_root.string());
    }
    ~TempContent() {
        // The root goes back to the fixed "content", not to whatever was set before, so lifetimes
        // of two instances should not overlap.
        engine::Content::SetRoot("content");
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the process if it escaped a destructor.
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would delete the directory while the other instance still uses it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    /// Writes `text` to <root>/<relative>, making folders as needed.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be read as soon as Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

struct WeaponConfig : engine::Asset {
    std::string DisplayName = "Unnamed";
    int Damage = 10;
    // WeaponConfig is still incomplete here, so AssetRef must not need the full type just to be a
    // member.
    engine::AssetRef<WeaponConfig> Upgrade;
    template <class V>
    void Visit(V& v) {
        v("DisplayName", DisplayName);
        v("Damage", Damage);
        v("Upgrade", Upgrade);
    }
    bool Validate(std::string_view prefix) const override;
};

struct RifleConfig : WeaponConfig {
    float Zoom = 2.0f;
    template <class V>
    void Visit(V& v) {
        // Inherited fields go first, so a visitor meets the weapon fields before Zoom.
        engine::VisitBase<WeaponConfig>(v, *this);
        v("Zoom", Zoom);
    }
};

struct MapConfig : engine::Asset {
    std::string Title;
    std::vector<engine::AssetRef<WeaponConfig>> Loot;
    template <class V>
    void Visit(V& v) {
        v("Title", Title);
        v("Loot", Loot);
    }
};

struct ArenaSettings : engine::Asset {
    int MaxPlayers = 4;
    engine::AssetRef<WeaponConfig> StartWeapon;
    engine::AssetRef<MapConfig> FirstMap;
    engine::AnimationCurve Falloff = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::LayerMask HitMask = engine::LayerMask::Everything();
    engine::Sprite Icon;
    engine::Texture Sky;
    template <class V>
    void Visit(V& v) {
        v("MaxPlayers", MaxPlayers);
        v("StartWeapon", StartWeapon);
        v("FirstMap", FirstMap);
        v("Falloff", Falloff);
        v("HitMask", HitMask);
        v("Icon", Icon);
        v("Sky", Sky);
    }
};

/// A registered record that is not an asset.
struct Scoreboard {
    int Rows = 10;
    template <class V>
    void Visit(V& v) {
        v("Rows", Rows);
    }
};

// Zero damage passes; -1 logs an error that starts with the prefix and returns false.
inline bool WeaponConfig::Validate(std::string_view prefix) const {
    if (Damage >= 0) return true;
    engine::Log::Error("{}: Damage must not be negative", prefix);
    return false;
}

void RegisterContentTestTypes();

}  // namespace content_test
