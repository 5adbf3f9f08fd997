#pragma once
/// The course of a player's melee attack: the attack button starts one (a use spent, the attack
/// animation and its sound), it ends 1 / AttackSpeed seconds of game time later, and in the
/// scenario modes a unit standing in the hit box presses the button by itself.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/combat/melee/Melee.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/entry/SharedData.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

/// On the attack button: every idle melee weapon held by a player on foot starts an attack.
class PlayerStartMeleeAttackSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<Melee>>* _melees = nullptr;
    engine::EcsPool<MeleeAttack>* _attacks = nullptr;
    engine::EcsPool<WeaponDataComponent>* _datas = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

/// Ends each attack once its duration of game time has passed.
class EndMeleeAttackSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _attacking = nullptr;
    engine::EcsPool<RefComponent<Melee>>* _melees = nullptr;
    engine::EcsPool<MeleeAttack>* _attacks = nullptr;
};

/// Scenario modes only: while the attack button is up, an idle melee weapon whose hit box holds a
/// unit sets the button, so the attack starts in the same frame. The use test runs (and, for a
/// weapon with counted uses, spends) in every frame it looks.
class PlayerAutomaticStartMeleeAttackSystem final : public engine::IEcsInitSystem,
                                                    public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<Melee>>* _melees = nullptr;
    engine::EcsPool<MeleeAttack>* _attacks = nullptr;
    engine::EcsPool<WeaponDataComponent>* _datas = nullptr;
};

}  // namespace game
