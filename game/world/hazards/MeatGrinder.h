#pragma once
/// The meat grinder's scene side: a trigger volume that captures free bodies, pulls them to its
/// attraction point while shrinking them, and shows an end effect a while after each destruction.
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>
#include <vector>

namespace game {

/// An end effect still to come: seconds left.
struct MeatGrinderWaitEffect {
    float Delay = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("Delay", Delay);
    }
};

/// Tag on a captured body's entity: no other grinder or capture takes it.
struct InMeatGrinder {};

class MeatGrinder : public AEcsComponent {
public:
    float AttractionMoveSpeed = 5.0f;
    float AttractionScaleSpeed = 5.0f;
    float AttractionDestroyRadius = 0.5f;
    float DelaySpawnEffect = 1.5f;
    SpawnEffectData EndProcessEffectData;
    std::vector<engine::ObjRef<engine::ParticleSystem>> ProcessEffects;
    std::string ProcessAnimationBoolParameterName = "Process";
    engine::ObjRef<engine::Animator> Animator;  ///< optional
    std::vector<engine::EcsPackedEntityWithWorld> InsideEntities;
    std::vector<MeatGrinderWaitEffect> WaitEffects;
    bool Process = false;  ///< the shown state: working or not

    /// The attraction point; the grinder's own transform when none is set.
    engine::Transform* AttractionDummy() const;
    /// Where the end effect shows; the grinder's own transform when none is set.
    engine::Transform* EndProcessEffectDummy() const;
    engine::Transform* Transform() const { return GetTransform(); }

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<MeatGrinder>(world, entity);
    }
    /// A grinder going away lets go of nothing: what it holds is destroyed as if it had arrived.
    void OnDestroy() override;

    template <class V>
    void Visit(V& v) {
        v("AttractionMoveSpeed", AttractionMoveSpeed);
        v("AttractionScaleSpeed", AttractionScaleSpeed);
        v("AttractionDestroyRadius", AttractionDestroyRadius);
        v("DelaySpawnEffect", DelaySpawnEffect);
        v("_attractionDummy", _attractionDummy);
        v("EndProcessEffectData", EndProcessEffectData);
        v("_endProcessEffectDummy", _endProcessEffectDummy);
        v("ProcessEffects", ProcessEffects);
        v("ProcessAnimationBoolParameterName", ProcessAnimationBoolParameterName);
        v("Animator", Animator);
        v("InsideEntities", InsideEntities);
        v("WaitEffects", WaitEffects);
        v("Process", Process);
    }

private:
    engine::ObjRef<engine::Transform> _attractionDummy;
    engine::ObjRef<engine::Transform> _endProcessEffectDummy;
};

/// Marker on a body's rigid-body object: no grinder ever takes it.
class IgnoreMeatGrinder : public engine::Component {};

}  // namespace game
