#pragma once
/// The component on a character that carries weapons. Registered so that the player spawn can
/// address it; what it holds joins with weapon giving and equipping.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class WeaponHolder : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<WeaponHolder>(world, entity);
    }
};

}  // namespace game
