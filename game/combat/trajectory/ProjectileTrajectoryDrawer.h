#pragma once
/// The aim preview of a shootable weapon: an object made on equip whose renderer shows, while the
/// weapon is aimed, a ribbon along the shot's path (with a disc of the damage radius where it ends)
/// or, for a weapon of several projectiles, a flat fan. The fan is written in world coordinates,
/// so the template stands at the world origin without rotation or scale.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <cstdint>
#include <string>

namespace game {

class ProjectileTrajectoryDrawer : public AEcsComponent {
public:
    /// Path length between two ribbon points, units.
    float SegmentLenght = 1.0f;
    /// Half the ribbon's width, units.
    float SegmentWidth = 0.1f;
    /// Sectors of the fan.
    int32_t ConeSegmentsCount = 20;
    /// Draws the preview; the mesh filter on its object receives each frame's mesh.
    engine::ObjRef<engine::MeshRenderer> MeshRenderer;
    /// Optional: the disc showing the damage radius at the ribbon's end.
    engine::ObjRef<engine::GameObject> DamageRadiusView;

    // Run time.
    /// The weapon's entity, set on equip.
    engine::EcsPackedEntityWithWorld OwnerEntity;
    /// A problem with this drawer's values was logged (once per drawer).
    bool ProblemReported = false;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<ProjectileTrajectoryDrawer>(world, entity);
    }
    /// A missing renderer or mesh filter, values that draw nothing, or a template away from the
    /// world origin, turned or scaled (the fan would be drawn off the weapon).
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("SegmentLenght", SegmentLenght);
        v("SegmentWidth", SegmentWidth);
        v("ConeSegmentsCount", ConeSegmentsCount);
        v("MeshRenderer", MeshRenderer);
        v("DamageRadiusView", DamageRadiusView);
        v("OwnerEntity", OwnerEntity);
    }
};

}  // namespace game
