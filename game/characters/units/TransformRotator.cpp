/*
 * Blends from the rotation held at the moment of the request to the requested one; a request made
 * in mid-turn starts over from the current pose.
 */
#include "game/characters/units/TransformRotator.h"

#include "engine/core/Time.h"
#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"

namespace game {

void TransformRotator::SetRotation(glm::quat newRotation) {
    _oldRotation = GetTransform()->Rotation();
    _newRotation = newRotation;
    _progress = 0.0f;
    _isRotate = true;
}

void TransformRotator::Update() {
    if (!_isRotate) return;
    _progress += _speed * engine::Time::DeltaTime();
    GetTransform()->SetRotation(engine::Quat::Slerp(_oldRotation, _newRotation, _progress));
    // With a _speed of 2 the turn ends after about half a second.
    if (_progress >= 1.0f) _isRotate = false;
}

}  // namespace game
