#pragma once
/// Objects that destroy themselves when a free solid body touches them.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class DestroySelfByCollision : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DestroySelfByCollision>(world, entity);
    }
};

}  // namespace game
