#pragma once
/// Configuration assets: settings objects written as `{"$type": "GameSettings", ...}` files under
/// the content root and loaded (once, then shared) through Content::Load. A configuration asset
/// describes; the objects made from it live elsewhere.
#include <string>
#include <string_view>

namespace engine {

/// Base of every configuration asset type. Register derived types under this root
/// (`ENGINE_REGISTER_TYPE(GameSettings, Asset)`) and declare their fields with Visit.
class Asset {
public:
    virtual ~Asset() = default;

    /// The file stem ("Rifle"); empty for an asset embedded in another file.
    const std::string& Name() const { return _name; }
    /// Path relative to the content root without extension ("Weapons/Rifle"); empty when embedded.
    const std::string& Path() const { return _path; }
    bool IsEmbedded() const { return _path.empty(); }

    /// Checks values the type can judge on its own. Log each problem as one error line starting
    /// with `prefix` (the file) and return false; --validate-content fails on false.
    virtual bool Validate(std::string_view prefix) const {
        (void)prefix;
        return true;
    }

private:
    friend class Content;
    std::string _name;
    std::string _path;
};

}  // namespace engine
