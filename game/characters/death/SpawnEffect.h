#pragma once
/// The effect request that death effects, impacts, melee and machines use.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace game {

/// An effect description held by configurations: what to show and whether it removes itself.
struct SpawnEffectData {
    engine::ObjRef<engine::GameObject> Prefab;
    bool NeedDestroy = false;
    float LifeTime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Prefab", Prefab);
        v("NeedDestroy", NeedDestroy);
        v("LifeTime", LifeTime);
    }
};

/// One-frame request on an entity of its own: show this effect here.
struct SpawnEffect {
    SpawnEffectData Data;
    glm::vec3 SpawnPoint{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// When set, the effect follows this transform.
    engine::ObjRef<engine::Transform> Parent;
    engine::EcsPackedEntityWithWorld ParentEntity;

    template <class V>
    void Visit(V& v) {
        v("Data", Data);
        v("SpawnPoint", SpawnPoint);
        v("Rotation", Rotation);
        v("Parent", Parent);
        v("ParentEntity", ParentEntity);
    }
};

}  // namespace game
