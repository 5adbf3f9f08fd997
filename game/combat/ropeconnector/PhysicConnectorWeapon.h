#pragma once
/// The rope connector: the tool that ties two marked bodies with a spring rope (on the tool's
/// template), the preview line from the gun through the marks, and a finished rope.
#include "engine/anim/Animator.h"
#include "engine/content/LayerMask.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/frame/ecs/PackedEntityHolders.h"

#include <memory>
#include <string>

namespace game {

class PhysicConnectorWeapon : public AEcsComponent {
public:
    engine::LayerMask RaycastMask;
    engine::ObjRef<engine::GameObject> PhysicConnectorPrefab;  ///< a PhysicConnector template
    engine::ObjRef<engine::GameObject> DrawerPrefab;           ///< a PhysicConnectorDrawer template
    std::string AttackAnimationTriggerName = "Attack";
    engine::ObjRef<engine::Animator> Animator;  ///< optional
    SoundDataType ShootSoundType;
    engine::ObjRef<engine::ParticleSystem> MuzzleFlash;  ///< optional
    SpawnEffectData HitEffectData;
    engine::ObjRef<engine::Transform> _ropeDummy;

    // Run time.
    engine::EcsPackedEntityWithWorld DrawerEntity;
    bool ReportedMissing = false;

    /// Where the preview line starts: `_ropeDummy`, or the tool itself.
    engine::Transform* RopeDummy() const { return _ropeDummy ? _ropeDummy.Get() : GetTransform(); }

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<PhysicConnectorWeapon>(world, entity);
    }
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("RaycastMask", RaycastMask);
        v("PhysicConnectorPrefab", PhysicConnectorPrefab);
        v("DrawerPrefab", DrawerPrefab);
        v("AttackAnimationTriggerName", AttackAnimationTriggerName);
        v("Animator", Animator);
        v("ShootSoundType", ShootSoundType);
        v("MuzzleFlash", MuzzleFlash);
        v("HitEffectData", HitEffectData);
        v("_ropeDummy", _ropeDummy);
    }
};

/// The preview line of a tool that has marked its first body.
class PhysicConnectorDrawer : public AEcsComponent {
public:
    engine::ObjRef<engine::LineRenderer> LineRenderer;
    engine::EcsPackedEntityWithWorld WeaponEntity;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<PhysicConnectorDrawer>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("LineRenderer", LineRenderer);
    }
};

/// A finished rope: the spring joint between two tied bodies, drawn as a line.
class PhysicConnector : public AEcsComponent {
public:
    engine::ObjRef<engine::LineRenderer> LineRenderer;
    engine::ObjRef<engine::SpringJoint> SpringJoint;
    std::shared_ptr<CustomPackedEntityWithWorld> FirstEntity;
    std::shared_ptr<CustomPackedEntityWithWorld> SecondEntity;

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<PhysicConnector>(world, entity); }

    template <class V>
    void Visit(V& v) {
        v("LineRenderer", LineRenderer);
    }
};

}  // namespace game
