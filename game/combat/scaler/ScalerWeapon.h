#pragma once
/// The scaler tool on its template: a beam that, while the player aims, points at what the camera's
/// centre sees and changes the size of a scalable object it hits, within the tool's limits.
#include "engine/content/LayerMask.h"
#include "engine/scene/ObjRef.h"
#include "game/combat/scaler/SimpleLaser.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <glm/vec3.hpp>

namespace game {

class ScalerWeapon : public AEcsComponent {
public:
    engine::LayerMask RaycastMask;
    engine::ObjRef<SimpleLaser> laser;
    float ScaleSpeed = 1.0f;  ///< per second on each axis
    float ScaleMin = 0.5f;
    float ScaleMax = 2.0f;
    bool _showRay = false;

    bool ShowRay() const { return _showRay; }
    /// Stores the flag and shows or hides the beam's object.
    void SetShowRay(bool show);
    /// What the beam hits (none while it is hidden).
    engine::GameObject* Target() const;
    /// Turns the beam to look at the point, world up as up.
    void SetLookPoint(glm::vec3 point);

    /// Registers it and hides the beam.
    void InitEcs(engine::EcsWorld& world, int entity) override;
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("RaycastMask", RaycastMask);
        v("laser", laser);
        v("ScaleSpeed", ScaleSpeed);
        v("ScaleMin", ScaleMin);
        v("ScaleMax", ScaleMax);
        v("_showRay", _showRay);
    }
};

/// On a scalable object: the scaler's beam grows or shrinks it, within its own limits when it
/// overrides the tool's.
class ScalerComponent : public AEcsComponent {
public:
    bool overrideWeaponSettings = false;
    float maxScale = 2.0f;
    float minScale = 0.5f;

    /// Grows the local scale by speed × frame time on each axis, each clamped to [min, max]
    /// (the object's own limits with the override). Limits with the minimum above the maximum are
    /// bad content: one log line naming the object, and the scale stays.
    void Scale(float scaleSpeed, float scaleMin, float scaleMax);

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<ScalerComponent>(world, entity); }

    template <class V>
    void Visit(V& v) {
        v("overrideWeaponSettings", overrideWeaponSettings);
        v("maxScale", maxScale);
        v("minScale", minScale);
    }

private:
    bool _reportedLimits = false;
};

}  // namespace game
