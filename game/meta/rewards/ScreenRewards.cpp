/*
 * Opens the loot-box screen or the rate-us window as a reward, and tells whether there is any
 * point in doing so. Both go through a manager of the running scene.
 */
#include "game/meta/rewards/ScreenRewards.h"

#include "engine/core/Log.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/services/rateus/RateUsManager.h"

namespace game {

void OpenLootBoxesUI::GiveReward() {
    UIMain* ui = UIMain::Instance();
    if (!ui) {
        engine::Log::Error("OpenLootBoxesUI: no screen manager in this scene to open the loot boxes on");
        return;
    }
    ui->Get<UI_LootBoxes>();
}

bool OpenLootBoxesUI::Has() const {
    // A template that is found is kept for later calls; a failed look-up stores nothing, so the
    // next call tries again.
    if (!_lootBoxesPrefab) {
        UI_LootBoxes* prefab = nullptr;
        if (UIMain* ui = UIMain::Instance(); ui && ui->TryGetPrefab(prefab))
            _lootBoxesPrefab = engine::ObjRef<UI_LootBoxes>(prefab);
    }
    if (const UI_LootBoxes* prefab = _lootBoxesPrefab.Get()) return !prefab->HasAvailableLootBoxes();
    return true;
}

void ShowRateUs::GiveReward() {
    RateUsManager::Instance()->TryShow();
}

bool ShowRateUs::Has() const {
    return Facade::State().GeneralState.RateUsCompleted;
}

}  // namespace game
