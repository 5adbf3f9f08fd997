#pragma once
/// What a dying object leaves behind, chosen by the scene components on its object: an explosion
/// that hurts and pushes what is near, a weight-chosen object in its place, an effect and a sound.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/frame/conditions/EnumValue.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/frame/utils/WeightData.h"

#include <vector>

namespace game {

/// The death explosion: `Damage` to every health within `DamageRadius`, characters pushed at
/// `CharacterAddVelocity`, bodies by an explosion force of `Force` in `ForceMode`.
class DieDamageComponent : public AEcsComponent {
public:
    float Damage = 0.0f;
    float DamageRadius = 0.0f;
    float CharacterAddVelocity = 0.0f;
    float Force = 0.0f;
    engine::ForceMode ForceMode = engine::ForceMode::Force;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DieDamageComponent>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("Damage", Damage);
        v("DamageRadius", DamageRadius);
        v("CharacterAddVelocity", CharacterAddVelocity);
        v("Force", Force);
        v("ForceMode", ForceMode);
    }
};

/// The death effect and sound, shown at `EffectDummy` (the component's own transform when unset).
class DieEffectComponent : public AEcsComponent {
public:
    engine::ObjRef<engine::Transform> _effectDummy;
    SpawnEffectData EffectData;
    ::game::SoundDataType SoundDataType;

    engine::Transform* EffectDummy() const {
        engine::Transform* dummy = _effectDummy.Get();
        return dummy ? dummy : GetTransform();
    }
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DieEffectComponent>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("_effectDummy", _effectDummy);
        v("EffectData", EffectData);
        v("SoundDataType", SoundDataType);
    }
};

/// One object, picked by weight, left 1 above the dying object.
class DieSpawnObjectComponent : public AEcsComponent {
public:
    std::vector<WeightData<engine::ObjRef<engine::GameObject>>> SpawnPrefabWeightDatas;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DieSpawnObjectComponent>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("SpawnPrefabWeightDatas", SpawnPrefabWeightDatas);
    }
};

}  // namespace game
