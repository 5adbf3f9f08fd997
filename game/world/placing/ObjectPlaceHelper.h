#pragma once
/// Marks a placeable object (catalogue templates and objects in the map). The placing tool gives
/// it its fields and behaviour; here it is only the handle the sandbox's selection holds.
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class ObjectPlaceHelper : public AEcsComponent {
public:
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<ObjectPlaceHelper>(world, entity);
    }
};

}  // namespace game
