#pragma once
/// When a held shootable fires: on the release of the aim (non-automatic weapons), or repeatedly
/// while aiming at the weapon's AttackSpeed (automatic ones). Both ask with SpawnProjectile.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponHolder.h"

namespace game {

class PlayerFinishAimShootSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _finished = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<Shootable>>* _shootables = nullptr;
    engine::EcsPool<SpawnProjectile>* _spawns = nullptr;
};

/// Fires while the game time since the weapon's last automatic shot is at least 1 / AttackSpeed.
class AutomaticShootableSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _aiming = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<Shootable>>* _shootables = nullptr;
    engine::EcsPool<SpawnProjectile>* _spawns = nullptr;
};

}  // namespace game
