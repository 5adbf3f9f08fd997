#include "game/characters/ai/MoveAgentSpace.h"

#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

namespace game {
namespace {

// A look direction shorter than this, or this close to straight up or down, has no heading.
constexpr float kDegenerate = 1e-5f;

}  // namespace

engine::Transform* MoveAgentSpace::GetTransform() const {
    if (!_transform) _transform = engine::Component::GetTransform();
    return _transform;
}

glm::vec3 MoveAgentSpace::GetForward() const {
    return GetTransform()->Forward();
}

glm::vec3 MoveAgentSpace::GetPosition() const {
    return GetTransform()->Position();
}

void MoveAgentSpace::MoveToTargetPosition() {
    if (!_isLocked) isMove = true;
}

void MoveAgentSpace::StopMove() {
    _targetPosition = GetPosition();
    isMove = false;
}

void MoveAgentSpace::SetPosition(glm::vec3 position) {
    GetTransform()->SetPosition(position);
}

void MoveAgentSpace::Update() {
    if (!isMove || _isLocked) return;
    engine::Transform* t = GetTransform();
    t->SetPosition(t->Position() + t->Forward() * (_speed * engine::Time::DeltaTime()));
    ::game::TransformRotator* rotator = TransformRotator();
    if (!rotator) return;
    // On the target, or with it straight above or below, there is no way to face: keep the heading.
    const glm::vec3 look = _targetPosition - t->Position();
    const float length = engine::Vec3::Magnitude(look);
    if (length < kDegenerate) return;
    if (engine::Vec3::Magnitude(engine::Vec3::Cross(look / length, engine::Vec3::Up())) < kDegenerate) return;
    rotator->SetRotation(engine::Quat::LookRotation(look, engine::Vec3::Up()));
}

}  // namespace game
