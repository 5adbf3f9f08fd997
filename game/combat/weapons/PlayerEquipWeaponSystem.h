#pragma once
/// Turns the screens' EquipWeaponEvent into an equip request for the player, and reports the
/// swap with its sound.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class PlayerEquipWeaponSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<EquipWeapon>* _equips = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

}  // namespace game
