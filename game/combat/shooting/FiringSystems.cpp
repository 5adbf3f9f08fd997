/*
 * Turns aim states into shot requests: each run takes the entities in the wanted state, follows
 * holder to live weapon entity to Shootable through HeldShootable, and puts SpawnProjectile on the
 * weapon's entity, not the holder's. The Automatic flag splits the weapons between the two
 * systems, so a weapon is asked to fire by one of them. Neither system launches anything or
 * removes the request.
 */
#include "game/combat/shooting/FiringSystems.h"

#include "engine/core/Time.h"
#include "game/combat/weapons/HeldWeapon.h"

namespace game {

namespace {

// The held shootable of the holder on `entity`, with its weapon entity; none when there is none.
Shootable* HeldShootable(int entity, engine::EcsWorld& world,
                         engine::EcsPool<RefComponent<WeaponHolder>>& holders,
                         engine::EcsPool<RefComponent<Shootable>>& shootables, int& weaponEntity) {
    const WeaponHolder* holder = holders.Get(entity).Value.Get();
    const std::optional<int> weapon = holder ? LiveWeaponEntity(*holder, world) : std::nullopt;
    if (!weapon || !shootables.Has(*weapon)) return nullptr;
    // Written only on this path, so callers may use weaponEntity only after testing the returned
    // pointer.
    weaponEntity = *weapon;
    return shootables.Get(*weapon).Value.Get();
}

}  // namespace

void PlayerFinishAimShootSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _finished =
        &_world->Filter<ControlledByPlayer>().Inc<RefComponent<WeaponHolder>>().Inc<FinishAim>().End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _shootables = &_world->GetPool<RefComponent<Shootable>>();
    _spawns = &_world->GetPool<SpawnProjectile>();
}

void PlayerFinishAimShootSystem::Run(engine::EcsSystems&) {
    for (int entity : *_finished) {
        int weapon = 0;
        const Shootable* shootable = HeldShootable(entity, *_world, *_holders, *_shootables, weapon);
        if (shootable && !shootable->Automatic && !_spawns->Has(weapon)) _spawns->Add(weapon);
    }
}

void AutomaticShootableSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _aiming = &_world->Filter<RefComponent<WeaponHolder>>().Inc<AimComponent>().End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _shootables = &_world->GetPool<RefComponent<Shootable>>();
    _spawns = &_world->GetPool<SpawnProjectile>();
}

void AutomaticShootableSystem::Run(engine::EcsSystems&) {
    const float now = static_cast<float>(engine::Time::TimeSinceStart());
    for (int entity : *_aiming) {
        int weapon = 0;
        Shootable* shootable = HeldShootable(entity, *_world, *_holders, *_shootables, weapon);
        // The negated greater-than makes 0, negative and NaN speeds all skip the division below.
        if (!shootable || !shootable->Automatic || !(shootable->AttackSpeed > 0.0f)) continue;
        // At AttackSpeed 4 the gap is 0.25 s: after a shot at 10.0 a frame at 10.2 is skipped and
        // one at 10.25 fires. The time sits on the weapon, so letting go and aiming again does not
        // shorten the gap.
        if (now - shootable->LastAttackTime < 1.0f / shootable->AttackSpeed) continue;
        shootable->LastAttackTime = now;
        if (!_spawns->Has(weapon)) _spawns->Add(weapon);
    }
}

}  // namespace game
