/*
 * Decides from the configuration, the saved state and the scene's shared data whether uses are
 * counted, and spends them on a WeaponData entry. Spending relies on the HasAmmo flag stored in
 * the entry and does not repeat the test, so a new unlock takes effect once that flag is
 * refreshed.
 */
#include "game/combat/weapons/ProxyWeapon.h"

#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/world/modes/SandboxGame.h"

#include <algorithm>
#include <stdexcept>

namespace game {

bool ProxyWeapon::HasAmmo(const WeaponConfig& config) {
    if (!config.HasAmmo) return false;
    GameState& state = Facade::State();
    const auto& owned = state.OwnershipState.OwnedWeapons;
    if (std::find(owned.begin(), owned.end(), config.Id) != owned.end()) return false;
    if (state.GeneralState.IsRewardedAdsDisabled) return false;
    if (state.ContentsState.GetOrCreate(config.Id).IsUnlockedByPoints) return false;
    const ASharedData* shared = Facade::SharedData.get();
    if (!shared) return true;
    // With shared data of another kind the cast gives null, and the uses stay counted.
    if (const auto* sandbox = dynamic_cast<const SandboxSharedData*>(shared))
        return !sandbox->UnlockAdsItems.contains(config.Id);
    return true;
}

bool ProxyWeapon::CheckAndSpendAmmo(WeaponData& data) {
    if (!data.WeaponConfig)
        throw std::logic_error("ProxyWeapon::CheckAndSpendAmmo: the weapon data has no configuration");
    if (data.HasAmmo) {
        // With 1 use left, a call succeeds and leaves 0; the next is refused here, before the use
        // count and the first-use mark are reached.
        if (data.AmmoCount <= 0) {
            if (UIMain* ui = UIMain::Instance(); ui && ui->IsOpen<UI_Ingame>())
                ui->Get<UI_Ingame>()->ShowSelectAnotherObjectUI();
            return false;
        }
        --data.AmmoCount;
    }
    const std::string& id = data.WeaponConfig->Id;
    if (auto* sandbox = dynamic_cast<SandboxSharedData*>(Facade::SharedData.get()))
        ++sandbox->PlaceItemUseCountDictionary.GetOrAdd(id);
    Facade::State().ContentsState.SetWasFirstUse(id);
    return true;
}

}  // namespace game
