/*
 * Checks the parts of a tracked vehicle and turns a checkpoint's movement into the AnimSpeed of
 * its animator. The caller takes Mark before it moves the vehicle and passes that position to one
 * of the Animate functions after the move, in the same frame. Nothing is stored here between
 * calls.
 */
#include "game/combat/vehicles/VehicleTracks.h"

#include "engine/core/Log.h"

namespace game::VehicleTracks {

bool Validate(const std::string& sPrefix, const engine::ObjRef<engine::GameObject>& bodyGO,
              const engine::ObjRef<engine::GameObject>& topGO,
              const engine::ObjRef<engine::Animator>& animatorL,
              const engine::ObjRef<engine::Animator>& animatorR,
              const engine::ObjRef<engine::Transform>& checkPointL,
              const engine::ObjRef<engine::Transform>& checkPointR) {
    const char* missing = !bodyGO        ? " bodyGO is null"
                          : !topGO       ? " topGO is null"
                          : !animatorL   ? " animatorL is null"
                          : !animatorR   ? " animatorR is null"
                          : !checkPointL ? " checkPointL is null"
                          : !checkPointR ? " checkPointR is null"
                                         : nullptr;
    if (!missing) return true;
    engine::Log::Error(sPrefix + missing);
    return false;
}

glm::vec3 Mark(const engine::ObjRef<engine::Transform>& checkPoint) {
    const engine::Transform* t = checkPoint.Get();
    return t ? t->Position() : glm::vec3(0.0f);
}

void AnimateOwnSpace(glm::vec3 before, engine::Animator* animator, const engine::Transform* checkPoint,
                     float dt) {
    // A zero dt would divide by zero; on this early return AnimSpeed keeps its last value.
    if (!animator || !checkPoint || dt <= 0.0f) return;
    animator->SetFloat("AnimSpeed",
                       (checkPoint->InverseTransformPoint(before).z - checkPoint->LocalPosition().z) / dt);
}

void AnimateHullSpace(glm::vec3 before, engine::Animator* animator, const engine::Transform* checkPoint,
                      const engine::Transform& hull, float dt) {
    if (!animator || !checkPoint || dt <= 0.0f) return;
    // Both points are taken in the hull's present space. With `before` at z 0.8, the checkpoint
    // now at 1.0 and dt 0.02, the result is (0.8 − 1.0) / 0.02 = −10, so movement along the hull's
    // +z gives a negative speed.
    const float was = hull.InverseTransformPoint(before).z;
    const float now = hull.InverseTransformPoint(checkPoint->Position()).z;
    animator->SetFloat("AnimSpeed", (was - now) / dt);
}

}  // namespace game::VehicleTracks
