#pragma once
/// Turns its own object smoothly to a new rotation: a spherical blend whose progress grows by
/// `_speed` per second of scaled time until it reaches 1.
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

class TransformRotator : public engine::Component {
public:
    /// Progress per second.
    float _speed = 0.0f;

    bool IsRotate() const { return _isRotate; }
    /// Starts a turn from the current world rotation to `newRotation`.
    void SetRotation(glm::quat newRotation);
    void EndRotation() { _isRotate = false; }
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("_speed", _speed);
    }

private:
    bool _isRotate = false;
    glm::quat _oldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _newRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _progress = 0.0f;
};

}  // namespace game
