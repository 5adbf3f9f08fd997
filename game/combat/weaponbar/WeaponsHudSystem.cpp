/*
 * Rebuilds the bar's contents from the holders on each run and carries nothing over to the next,
 * using the filter and pool that Init must have cached first.
 */
#include "game/combat/weaponbar/WeaponsHudSystem.h"

#include "game/combat/weaponbar/WeaponsHud.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/frame/Facade.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"

#include <memory>
#include <vector>

namespace game {

void WeaponsHudSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<RefComponent<Player>>().Inc<RefComponent<WeaponHolder>>().End();
    _holders = &world.GetPool<RefComponent<WeaponHolder>>();
}

void WeaponsHudSystem::Run(engine::EcsSystems&) {
    UIMain* ui = Facade::UI();
    if (!ui || !ui->IsOpen<UI_Ingame>()) return;
    WeaponsHud* hud = ui->Get<UI_Ingame>()->WeaponsHud();
    if (!hud) return;  // a screen without a bar
    std::vector<std::shared_ptr<WeaponData>> shown;
    for (int entity : *_players) {
        WeaponHolder* holder = _holders->Get(entity).Value.Get();
        if (!holder) continue;
        shown.clear();
        for (const std::shared_ptr<WeaponData>& data : holder->WeaponDatas)
            if (data && data->WeaponConfig && data->WeaponConfig->ShowInHud) shown.push_back(data);
        // Passed on even when the list is empty. The held configuration is null while nothing is
        // equipped, and it may name a weapon that ShowInHud kept out of the list.
        hud->UpdateView(shown, holder->WeaponConfig);
    }
}

}  // namespace game
