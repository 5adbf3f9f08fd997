#pragma once
/// Marks a unit that follows the player: it is hidden while the player drives and destroyed when
/// the player dies. No fields; registration adds RefComponent<Pet>.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class Pet : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Pet>(world, entity); }
};

}  // namespace game
