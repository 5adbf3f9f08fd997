#pragma once
/// The run-time description of an AI unit that its behaviours and the unit systems read: its
/// mover, animation, stats, settings, view and entity.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/ecs/EcsWorld.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/ai/AMoveAgent.h"
#include "game/characters/stats/StatsInfo.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/frame/conditions/AnimatorHolder.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace game {

class UnitObject;
class UnitView;
struct UnitData;

/// What every AI's behaviours read: mover, animator holder and stats.
class AIInfo {
public:
    AIInfo(AMoveAgent* moveAgent, std::shared_ptr<IAnimatorHolder> animatorHolder,
           Stats::StatsInfo statsInfo);
    virtual ~AIInfo() = default;

    /// None for a unit whose content gave it no mover (or once the mover is gone).
    AMoveAgent* MoveAgent() const { return _moveAgent.Get(); }
    /// None for a unit without a view.
    IAnimatorHolder* AnimatorHolder() const { return _animatorHolder.get(); }
    const Stats::StatsInfo& StatsInfo() const { return _statsInfo; }

protected:
    engine::ObjRef<AMoveAgent> _moveAgent;
    std::shared_ptr<IAnimatorHolder> _animatorHolder;
    Stats::StatsInfo _statsInfo;
};

/// A place that attackers read.
class ITargetInfo {
public:
    virtual ~ITargetInfo() = default;
    virtual glm::vec3 GetPosition() const = 0;
    virtual engine::Transform* GetTransform() const = 0;
    virtual glm::vec3 GetClosestPoint(glm::vec3 from) const = 0;
};

class UnitInfo : public AIInfo, public ITargetInfo {
public:
    using ClosestPointFunction = std::function<glm::vec3(glm::vec3)>;

    /// `bodyTransform` is the unit's Unit::Transform: where the unit stands when it has no mover.
    /// The attack and agro radii are read from the stats here, once.
    UnitInfo(const std::shared_ptr<engine::EcsWorld>& world, engine::EcsPackedEntityWithWorld packedEntity,
             const UnitObject& unitObject, ::game::UnitView* unitView, AMoveAgent* moveAgent,
             ClosestPointFunction getClosestPoint, Stats::StatsInfo statsInfo,
             engine::Transform* bodyTransform);

    /// The settings of the unit's UnitObject; empty ones once that object is gone.
    const UnitData& Data() const;
    ::game::UnitView* UnitView() const;
    /// The scene world; none once it is gone.
    engine::EcsWorld* World() const;
    /// The unit's own entity.
    const engine::EcsPackedEntityWithWorld& PackedEntity() const { return _packedEntity; }

    /// The mover's transform; without a mover, the unit's body transform (none once it is gone).
    engine::Transform* GetTransform() const override;
    /// The position of GetTransform; the origin when there is none.
    glm::vec3 GetPosition() const override;
    glm::vec3 GetClosestPoint(glm::vec3 from) const override;
    /// The unit's AttackRadius stat.
    float GetMinAttackStopDistance() const { return _attackRadius; }
    /// False without a Targetable attack target; else whether it is within `radius`.
    bool IsNearTarget(float radius) const;

    float AttackRadius() const { return _attackRadius; }
    float AgroRadius() const { return _agroRadius; }
    /// Whether the side is one of UnitData::AttackPrioritySides.
    bool Attacks(BattleSide side) const;

private:
    engine::ObjRef<UnitObject> _unitObject;
    engine::ObjRef<::game::UnitView> _unitView;
    std::weak_ptr<engine::EcsWorld> _world;
    engine::EcsPackedEntityWithWorld _packedEntity;
    ClosestPointFunction _getClosestPoint;
    engine::ObjRef<engine::Transform> _bodyTransform;
    float _attackRadius = 0.0f;
    float _agroRadius = 0.0f;
    uint64_t _attackedSides = 0;  // bit per BattleSide value
};

}  // namespace game
