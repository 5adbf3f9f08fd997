#pragma once
/// A living character's ragdoll that hard hits knock down and that gets up again by itself.
/// Registration adds RefComponent<SmartRagdoll>; the states and their steps arrive with the
/// ragdoll feature.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class SmartRagdoll : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<SmartRagdoll>(world, entity);
    }
};

}  // namespace game
