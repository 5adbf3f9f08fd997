#pragma once
/// Abstract base of the scene components that move an AI unit towards a target position for its
/// behaviours; the unit systems lock it while the unit's ragdoll is active.
#include "engine/scene/Component.h"
#include "game/characters/units/IPositionHolder.h"

#include <glm/vec3.hpp>

namespace game {

class TransformRotator;

class AMoveAgent : public engine::Component, public IPositionHolder {
public:
    /// The rotator that turns the unit.
    virtual ::game::TransformRotator* TransformRotator() const = 0;
    /// The transform the agent moves; the unit's position is its position.
    engine::Transform* GetTransform() const override = 0;
    /// Units per second.
    virtual void SetSpeed(float speed) = 0;
    virtual glm::vec3 TargetPosition() const = 0;
    /// Stores it; does not start moving.
    virtual void SetTargetPosition(glm::vec3 position) = 0;
    /// Locked agents do not move.
    virtual bool IsLocked() const = 0;
    virtual void SetIsLocked(bool locked) = 0;
    /// Starts (or re-aims) the movement towards TargetPosition.
    virtual void MoveToTargetPosition() = 0;
    virtual void StopMove() = 0;
};

}  // namespace game
