#pragma once
/// Weak handles to every particle system at or below an object, inactive ones included, so that a
/// weapon can switch each one alone (switching a parent with its children would restart a child
/// that is already playing).
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

#include <vector>

namespace game {

inline std::vector<engine::ObjRef<engine::ParticleSystem>> ParticleSystemsUnder(const engine::GameObject* object) {
    std::vector<engine::ObjRef<engine::ParticleSystem>> found;
    if (!object) return found;
    for (engine::ParticleSystem* system : object->GetComponentsInChildren<engine::ParticleSystem>(true))
        found.emplace_back(system);
    return found;
}

}  // namespace game
