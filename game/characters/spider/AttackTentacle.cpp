/*
 * Converts the world-space tip to local space for the bend, then extends the last two bones by one
 * segment to aim the end object.
 */
#include "game/characters/spider/AttackTentacle.h"

namespace game {

void AttackTentacle::LateUpdate() {
    engine::Transform* own = GetTransform();
    BendTowards(own->InverseTransformPoint(LastBonePos));
    engine::Transform* tip = top.Get();
    if (!tip || bones.size() < 2) return;
    tip->SetPosition(LastBonePos);
    const glm::vec3 last = bones.back();
    const glm::vec3 beforeLast = bones[bones.size() - 2];
    tip->LookAt(own->TransformPoint(last + (last - beforeLast)));
}

}  // namespace game
