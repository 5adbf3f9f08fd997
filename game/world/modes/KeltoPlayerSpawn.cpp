/*
 * Makes the Kelto player at this object's transform and requests its weapon through an EquipWeapon
 * component on the player's entity, which needs Facade::SharedData and its world to be set.
 */
#include "game/world/modes/KeltoPlayerSpawn.h"

#include "engine/core/Log.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void KeltoPlayerSpawn::Start() {
    // The leading ::game:: is needed because the member PlayerConfig hides the type's name here.
    const ::game::PlayerConfig* config = PlayerConfig.Get();
    if (!config) {
        engine::Log::Error("KeltoPlayerSpawn on '{}': no PlayerConfig; no player is made", Name());
        return;
    }
    Player* player = PlayerFactory::CreatePlayer(*config, GetTransform());
    if (!player || !WeaponConfig.Get()) return;  // the factory logged why there is no player
    EcsFactory::GetOrCreate<EquipWeapon>(player->EcsEntity(), *Facade::SharedData->World).WeaponConfig =
        WeaponConfig.Get();
}

}  // namespace game
