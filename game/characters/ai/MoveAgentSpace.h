#pragma once
/// The flying mover: while moving it flies straight along its own forward at its speed and turns
/// through its rotator towards the target, so it circles a target it cannot hit exactly until it
/// is stopped or locked. Locking pauses the flight; unlocking resumes it.
///
/// It steps in Update, before its rotator: list it ahead of the TransformRotator in content.
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/AMoveAgent.h"
#include "game/characters/units/TransformRotator.h"

#include <glm/vec3.hpp>

namespace game {

class MoveAgentSpace final : public AMoveAgent {
public:
    engine::ObjRef<::game::TransformRotator> _transformRotator;
    glm::vec3 _targetPosition{0.0f};
    bool _isLocked = false;
    bool isMove = false;
    float _speed = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("_transformRotator", _transformRotator);
        v("TargetPosition", _targetPosition);
        v("IsLocked", _isLocked);
        v("isMove", isMove);
        v("_speed", _speed);
    }

    ::game::TransformRotator* TransformRotator() const override { return _transformRotator.Get(); }
    /// Its own transform, fetched once.
    engine::Transform* GetTransform() const override;
    glm::vec3 GetForward() const override;
    glm::vec3 GetPosition() const;

    void SetSpeed(float speed) override { _speed = speed; }
    float GetSpeed() const { return _speed; }
    glm::vec3 TargetPosition() const override { return _targetPosition; }
    void SetTargetPosition(glm::vec3 position) override { _targetPosition = position; }
    bool IsLocked() const override { return _isLocked; }
    void SetIsLocked(bool locked) override { _isLocked = locked; }
    /// Starts flying, unless locked.
    void MoveToTargetPosition() override;
    /// TargetPosition becomes where it is; the flight ends.
    void StopMove() override;
    bool IsMoved() const { return isMove; }
    void SetPosition(glm::vec3 position);

    void Update() override;

private:
    mutable engine::Transform* _transform = nullptr;
};

}  // namespace game
