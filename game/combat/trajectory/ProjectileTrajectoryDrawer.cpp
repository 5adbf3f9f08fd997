#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"

#include "engine/core/Log.h"
#include "engine/scene/Math.h"

namespace game {

namespace {

bool IsIdentity(const engine::Transform& t) {
    return t.LocalPosition() == engine::Vec3::Zero() && t.LocalRotation() == engine::Quat::Identity() &&
           t.LocalScale() == engine::Vec3::One();
}

}  // namespace

bool ProjectileTrajectoryDrawer::Validate(const std::string& sPrefix, Mode mode) {
    bool ok = true;
    auto fail = [&](const std::string& text) {
        engine::Log::Error(sPrefix + text);
        ok = false;
    };
    if (!(SegmentLenght > 0.0f)) fail(" ProjectileTrajectoryDrawer's SegmentLenght is not above 0");
    if (ConeSegmentsCount <= 0) fail(" ProjectileTrajectoryDrawer's ConeSegmentsCount is not above 0");
    const engine::MeshRenderer* renderer = MeshRenderer.Get();
    if (!renderer) {
        fail(" ProjectileTrajectoryDrawer missing MeshRenderer");
        return ok;
    }
    if (!renderer->GetComponent<engine::MeshFilter>())
        fail(" ProjectileTrajectoryDrawer's MeshRenderer has no MeshFilter beside it");
    // A template is placed as it is written; in a scene the drawer is wherever it was put.
    if (mode != Mode::Prefab) return ok;
    // The fan's points are world points written into the renderer's mesh as they are: from the
    // drawer's root down to the renderer, nothing may move, turn or scale them.
    for (const engine::Transform* t = renderer->GetTransform(); t; t = t->Parent())
        if (!IsIdentity(*t)) {
            fail(" ProjectileTrajectoryDrawer's " + t->GetGameObject()->Name() +
                 " is not at the world origin without rotation or scale; the fan would be drawn away "
                 "from the weapon");
            break;
        }
    return ok;
}

}  // namespace game
