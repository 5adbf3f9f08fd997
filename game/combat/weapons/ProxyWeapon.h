#pragma once
/// The ammunition rules every weapon and tool goes through: whether a weapon's uses are counted,
/// and the spending of one use.
namespace game {

class WeaponConfig;
struct WeaponData;

class ProxyWeapon {
public:
    /// True when the weapon's uses are counted: it says HasAmmo and is neither owned for good, nor
    /// free because rewarded ads are off, nor unlocked by rarity points, nor (in a sandbox scene)
    /// unlocked by an ad for the rest of the scene.
    static bool HasAmmo(const WeaponConfig& config);
    /// True when the weapon may be used now, having spent one counted use; false, with the
    /// in-game screen's notice and nothing changed, when none is left. Every use counts towards
    /// the sandbox scene's use count and marks the weapon's first use.
    static bool CheckAndSpendAmmo(WeaponData& data);
};

}  // namespace game
