#pragma once
/// The detonator: its button blows every DieByDetonator object of the scene, at once or, for a
/// detonator that waits for its attack animation, at that animation's event (and at every later
/// one). It spends no uses.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/combat/melee/Detonator.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/frame/entry/SharedData.h"

namespace game {

class DetonatorSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Press();
    void Detonate();

    engine::EcsWorld* _world = nullptr;
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _detonators = nullptr;
    engine::EcsFilter* _waitingEvents = nullptr;
    engine::EcsFilter* _charges = nullptr;
    engine::EcsPool<RefComponent<Detonator>>* _refs = nullptr;
    engine::EcsPool<WeaponOwnerData>* _owners = nullptr;
    engine::EcsPool<ControlledByPlayer>* _players = nullptr;
    engine::EcsPool<WaitWeaponAttackEvent>* _waits = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
