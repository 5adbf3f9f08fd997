#pragma once
/// The ground mover: walks its unit over the scene's navigation mesh through the engine's NavAgent,
/// which finds the path, follows it at the maximum speed, steers round other units and holds still
/// while locked. A walking unit faces where it goes unless a behaviour's rotator is turning it.
///
/// It steps in Update, before its rotator: list it ahead of the TransformRotator in content.
#include "engine/nav/NavAgent.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/ai/AMoveAgent.h"
#include "game/characters/units/TransformRotator.h"

#include <glm/vec3.hpp>

namespace game {

class MoveAgent final : public AMoveAgent {
public:
    /// The engine agent's three roles: path requests, path following, avoidance and its lock.
    /// Empty ones take the NavAgent on this object.
    engine::ObjRef<engine::NavAgent> _seeker;
    engine::ObjRef<engine::NavAgent> _ai;
    engine::ObjRef<engine::NavAgent> _controller;
    engine::ObjRef<::game::TransformRotator> _transformRotator;

    template <class V>
    void Visit(V& v) {
        v("_seeker", _seeker);
        v("_ai", _ai);
        v("_controller", _controller);
        v("_transformRotator", _transformRotator);
        v("TargetPosition", _targetPosition);
        v("_isLocked", _isLocked);
    }

    ::game::TransformRotator* TransformRotator() const override { return _transformRotator.Get(); }
    /// Its own transform, fetched once.
    engine::Transform* GetTransform() const override;
    glm::vec3 GetForward() const override;
    glm::vec3 GetPosition() const;
    engine::NavAgent* AI() const { return _ai.Get(); }

    void SetSpeed(float speed) override;
    float GetSpeed() const;
    glm::vec3 TargetPosition() const override { return _targetPosition; }
    void SetTargetPosition(glm::vec3 position) override { _targetPosition = position; }
    bool IsLocked() const override { return _isLocked; }
    /// Passes the lock to the avoidance controller; unlocking forgets the last request.
    void SetIsLocked(bool locked) override;
    /// Asks for a path from the unit to TargetPosition, unless locked. A target less than 0.1 from
    /// the last request is skipped while the agent still follows that path.
    void MoveToTargetPosition() override;
    /// TargetPosition becomes where the unit stands; the path is dropped.
    void StopMove() override;
    /// Both jump the unit to `position` with no path.
    void Teleport(glm::vec3 position);
    void SetPosition(glm::vec3 position);
    /// Still short of the end of its path.
    bool IsMoved() const;
    /// False while a path is searched; else whether the rest of the path is within the agent's
    /// end-reached distance.
    bool IsNearTarget() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ForgetRequest() { _hasRequest = false; }

    mutable engine::Transform* _transform = nullptr;
    glm::vec3 _targetPosition{0.0f};
    bool _isLocked = false;
    bool _hasRequest = false;
    glm::vec3 _requested{0.0f};
    int _requestSeat = 0;
};

}  // namespace game
