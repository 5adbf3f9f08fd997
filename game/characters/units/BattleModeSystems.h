#pragma once
/// When the game is in battle and which units take part: the game's battle mode (on at the start
/// of some maps, on a request or the Q key, off once no AI unit is left), each unit's share of it,
/// and the request the player's shots raise.
#include "engine/ecs/Ecs.h"
#include "game/characters/units/BattleModeComponents.h"

namespace game {

struct IsPickUp;

/// Switches BattleMode on the game entity on and off.
class BattleModeSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Finds whether the active scene's map starts in battle (and so never leaves it).
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void StartBattleMode();
    void StopBattleMode();

    bool _alwaysBattleMode = false;
    engine::EcsFilter* _games = nullptr;
    engine::EcsFilter* _gamesInBattle = nullptr;
    engine::EcsFilter* _requests = nullptr;
    engine::EcsFilter* _aiUnits = nullptr;
    engine::EcsPool<BattleMode>* _battleModes = nullptr;
};

/// Gives every Unit BattleMode while the game has it, except a unit the placing tool carries.
class UnitBattleModeSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _gamesInBattle = nullptr;
    engine::EcsFilter* _unitsInBattle = nullptr;
    engine::EcsFilter* _freeUnitsOutOfBattle = nullptr;
    engine::EcsPool<BattleMode>* _battleModes = nullptr;
    engine::EcsPool<IsPickUp>* _pickUps = nullptr;
};

/// One TryStartBattleMode per shot of the player's equipped shootable weapon.
class SpawnProjectileBattleModeSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsFilter* _shots = nullptr;
    engine::EcsPool<TryStartBattleMode>* _requests = nullptr;
};

}  // namespace game
