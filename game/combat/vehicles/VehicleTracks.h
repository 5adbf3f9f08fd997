#pragma once
/// Tracks and legs of the tank and the war robot: the content checks of their parts, and the
/// "AnimSpeed" of each track's animator from how far its checkpoint moved in a frame.
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <string>

#include <glm/vec3.hpp>

namespace game::VehicleTracks {

/// The first missing part of bodyGO, topGO, animatorL, animatorR, checkPointL, checkPointR logs
/// the prefix and " <name> is null" and gives false.
bool Validate(const std::string& sPrefix, const engine::ObjRef<engine::GameObject>& bodyGO,
              const engine::ObjRef<engine::GameObject>& topGO,
              const engine::ObjRef<engine::Animator>& animatorL,
              const engine::ObjRef<engine::Animator>& animatorR,
              const engine::ObjRef<engine::Transform>& checkPointL,
              const engine::ObjRef<engine::Transform>& checkPointR);

/// The checkpoint's world position, or zero without one.
glm::vec3 Mark(const engine::ObjRef<engine::Transform>& checkPoint);

/// Tank: (z of `before` in the checkpoint's own space − the checkpoint's local z) / dt.
void AnimateOwnSpace(glm::vec3 before, engine::Animator* animator, const engine::Transform* checkPoint,
                     float dt);

/// War robot: (z of `before` − z of the checkpoint's position now, both in the hull's space) / dt.
void AnimateHullSpace(glm::vec3 before, engine::Animator* animator, const engine::Transform* checkPoint,
                      const engine::Transform& hull, float dt);

}  // namespace game::VehicleTracks
