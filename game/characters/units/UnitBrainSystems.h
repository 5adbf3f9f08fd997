#pragma once
/// Running the AI units' brains: starting, updating and clearing them with battle mode, locking
/// the mover while the unit lies as a ragdoll, and clearing the brain and reporting the kill when
/// a unit dies.
#include "engine/ecs/Ecs.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"

namespace game {

/// Units that require battle run their brain only while they have BattleMode; the others always.
class UpdateUnitBrainsSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _battleBrainsInBattle = nullptr;
    engine::EcsFilter* _freeBrains = nullptr;
    engine::EcsFilter* _battleBrainsOutOfBattle = nullptr;
    engine::EcsPool<ControlledByAIBrain>* _brains = nullptr;
};

/// While a unit's ragdoll is active its mover is locked; when it may animate again the mover is
/// unlocked and the brain plays afresh.
class UnitRagdollSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _lying = nullptr;
    engine::EcsFilter* _standing = nullptr;
    engine::EcsPool<Unit>* _units = nullptr;
    engine::EcsPool<ControlledByAIBrain>* _brains = nullptr;
};

/// A dying AI unit's brain is cleared for good and its kill reported with its catalogue title
/// and the last damage's reason.
class UnitDieSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _dying = nullptr;
    engine::EcsPool<ControlledByAIBrain>* _brains = nullptr;
};

}  // namespace game
