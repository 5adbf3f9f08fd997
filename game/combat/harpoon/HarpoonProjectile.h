#pragma once
/// The hook of a harpoon. Declared bare for now so that other systems can recognise a hook's
/// entity; its fields and behaviour come with the harpoon.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class HarpoonProjectile : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<HarpoonProjectile>(world, entity);
    }
};

}  // namespace game
