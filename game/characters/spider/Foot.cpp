/*
 * Keeps a leg's world-space tip on the ground and bends the tube to it in local space. While the
 * foot is planted, each probe's result is stored back as the start of the next one. Free movement
 * instead runs a routine that bends the bones directly and leaves LastBonePos untouched.
 */
#include "game/characters/spider/Foot.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Math.h"
#include "game/frame/utils/Helper.h"

#include <array>

namespace game {
namespace {

constexpr float kProbeAbove = 10.0f;
constexpr float kProbeLength = 20.0f;
constexpr float kSinkWithoutGround = 5.0f;
constexpr float kWriggleRadius = 0.5f;
constexpr float kWriggleMinTime = 0.35f;
constexpr float kWriggleMaxTime = 0.5f;

}  // namespace

void Foot::OnUpdate() {
    if (InGround) LastBonePos = GetGroundPosition(LastBonePos);
    BendTowards(GetTransform()->InverseTransformPoint(LastBonePos));
}

glm::vec3 Foot::GetGroundPosition(glm::vec3 point) const {
    // Enough hits to look past the unit's own body parts; the nearest come first.
    std::array<engine::RaycastHit, 16> hits;
    // For a point at height 3 the ray runs from 13 down to -7, so ground that rises or falls by
    // less than 10 is still found.
    const int count =
        engine::Physics::RaycastNonAlloc(point + engine::Vec3::Up() * kProbeAbove, -engine::Vec3::Up(), hits,
                                         kProbeLength, ~0u, engine::QueryTriggerInteraction::Ignore);
    const engine::Transform* ignored = _ignoredRoot.Get();
    for (int i = 0; i < count; ++i) {
        const engine::Collider* collider = hits[static_cast<size_t>(i)].GetCollider();
        if (ignored && collider) {
            const engine::Transform* at = collider->GetTransform();
            if (at->IsChildOf(*ignored)) continue;
        }
        return hits[static_cast<size_t>(i)].Point;
    }
    return point - engine::Vec3::Up() * kSinkWithoutGround;
}

void Foot::StartFreeMove() {
    StartRoutine(Wriggle());
}

void Foot::StopFreeMove() {
    StopAllRoutines();
}

engine::Routine Foot::Wriggle() {
    // Taken once, in local space, so the wriggle moves with the foot's object and does not drift
    // from sweep to sweep.
    const glm::vec3 centre = GetTransform()->InverseTransformPoint(LastBonePos);
    for (;;) {
        // Each sweep starts at the bone where the last one ended, so the tip does not jump.
        const glm::vec3 from = bones.empty() ? centre : bones.back();
        const glm::vec3 to = centre + engine::Random::InsideUnitSphere() * kWriggleRadius;
        const float duration = engine::Random::Range(kWriggleMinTime, kWriggleMaxTime);
        co_await engine::StartRoutine(Helper::Crt(
            duration, [this, from, to](float f) { BendTowards(engine::Vec3::Lerp(from, to, f)); }));
    }
}

}  // namespace game
