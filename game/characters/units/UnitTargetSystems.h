#pragma once
/// Whom each AI unit fights: the nearest Targetable of a side it attacks within its agro radius,
/// and whether that target is alive and within its attack radius.
#include "engine/ecs/Ecs.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/units/Unit.h"
#include "game/frame/ecs/EcsComponents.h"

#include <glm/vec3.hpp>

#include <vector>

namespace game {

class Health;

/// For every AI unit in battle: keeps or drops its AttackTarget, then chooses the nearest one.
class UnitAttackTargetsSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    struct Candidate {
        int Entity;
        BattleSide Side;
        glm::vec3 Position;
    };
    bool Keeps(const AttackTarget& target, glm::vec3 unitPosition, float agroRadiusSquared) const;

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _units = nullptr;
    engine::EcsFilter* _targets = nullptr;
    engine::EcsPool<Unit>* _unitPool = nullptr;
    engine::EcsPool<AttackTarget>* _attackTargets = nullptr;
    engine::EcsPool<RefComponent<Targetable>>* _targetables = nullptr;
    engine::EcsPool<ReplaceTargetSide>* _replaceSides = nullptr;
    engine::EcsPool<BattleMode>* _battleModes = nullptr;
    engine::EcsPool<DisableTarget>* _disabled = nullptr;
    // Filled each run: every target's side and place, read once for all units.
    std::vector<Candidate> _candidates;
};

/// Keeps CanAttack on each AI unit exactly while its target is alive and within attack radius.
class UnitCanAttackSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    bool CanAttackNow(int unit) const;

    engine::EcsFilter* _units = nullptr;
    engine::EcsPool<Unit>* _unitPool = nullptr;
    engine::EcsPool<AttackTarget>* _attackTargets = nullptr;
    engine::EcsPool<CanAttack>* _canAttack = nullptr;
    engine::EcsPool<RefComponent<Targetable>>* _targetables = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
    engine::EcsWorld* _world = nullptr;
};

}  // namespace game
