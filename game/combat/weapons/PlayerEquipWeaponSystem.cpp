/*
 * Copies the event's order onto each player entity that has a WeaponHolder, where
 * EquipWeaponSystem carries it out; Init must have obtained the event bus before Run reads it.
 */
#include "game/combat/weapons/PlayerEquipWeaponSystem.h"

#include "game/combat/weapons/WeaponConfig.h"
#include "game/frame/Facade.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/settings/GameSettings.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/services/audio/AudioConfig.h"

namespace game {

void PlayerEquipWeaponSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerEquipWeaponSystem").EventsBus.get();
    _world = &systems.GetWorld();
    _players = &_world->Filter<RefComponent<Player>>().Inc<RefComponent<WeaponHolder>>().End();
    _equips = &_world->GetPool<EquipWeapon>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void PlayerEquipWeaponSystem::Run(engine::EcsSystems&) {
    const EquipWeaponEvent* event = _bus->TryGetEventBodySingleton<EquipWeaponEvent>();
    if (!event) return;
    const Audio::AudioConfig* audio = Facade::Settings().AudioConfig.Get();
    for (int entity : *_players) {
        // An entity has at most one EquipWeapon, so a request already pending is reused. All three
        // fields are overwritten, and nothing of the earlier order remains.
        EquipWeapon& equip = _equips->Has(entity) ? _equips->Get(entity) : _equips->Add(entity);
        equip.WeaponConfig = event->WeaponConfig;
        equip.AmmoCount = event->AmmoCount;
        equip.IsForceSetAmmo = event->IsForceSetAmmo;
        // A request without a configuration is reported by the equip step.
        if (event->WeaponConfig) ProxyAnalytics::WeaponSwapped(event->WeaponConfig->Id);
        // The sound is requested on a new entity of its own, and also when the event names no
        // configuration.
        if (audio) _sounds->Add(_world->NewEntity()).DataType = audio->WeaponSwapSoundDataType;
    }
}

}  // namespace game
