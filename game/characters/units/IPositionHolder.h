#pragma once
/// Something with a place and a facing that AI code reads: targets and move agents.
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class IPositionHolder {
public:
    virtual ~IPositionHolder() = default;
    virtual glm::vec3 GetForward() const = 0;
    virtual engine::Transform* GetTransform() const = 0;
};

}  // namespace game
