#pragma once
/// One-frame requests of unit spawning.
#include "engine/scene/ObjRef.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace game {

class UnitObject;

/// Build this unit now; one request per entity.
struct SpawnUnitObjectData {
    engine::ObjRef<::game::UnitObject> UnitObject;

    template <class V>
    void Visit(V& v) {
        v("UnitObject", UnitObject);
    }
};

/// Instantiate a unit template at a pose.
struct SpawnUnitData {
    engine::ObjRef<::game::UnitObject> Prefab;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    template <class V>
    void Visit(V& v) {
        v("Prefab", Prefab);
        v("Position", Position);
        v("Rotation", Rotation);
    }
};

}  // namespace game
