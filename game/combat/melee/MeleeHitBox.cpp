#include "game/combat/melee/MeleeHitBox.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace game {

namespace {

constexpr float kCastDistance = 0.1f;

}  // namespace

std::vector<engine::RaycastHit> CastMeleeHitBox(const Melee& melee) {
    const AttackTrigger* trigger = melee.AttackTrigger.Get();
    const engine::BoxCollider* box = trigger ? trigger->BoxCollider.Get() : nullptr;
    if (!box) return {};
    // The box's centre offset is added as it is, neither turned nor scaled with its object, and its
    // size is taken unscaled: characters' hit boxes are authored that way.
    const engine::Transform* where = box->GetTransform();
    const glm::vec3 center = where->Position() + box->Center();
    return engine::Physics::BoxCastAll(center, box->Size() * 0.5f, engine::Vec3::Up(), where->Rotation(),
                                       kCastDistance, melee.AttackLayerMask.value,
                                       engine::QueryTriggerInteraction::Ignore);
}

}  // namespace game
