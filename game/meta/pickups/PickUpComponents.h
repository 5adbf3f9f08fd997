#pragma once
/// The one-frame touch of a pick-up by a collector, and the mark of a pick-up hidden for good.
#include "engine/ecs/EcsWorld.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class PickUpItem;
class PickUpCollector;

/// On a new entity, one per touch in this frame. As an IEcsComponent a record of it can
/// register itself by adding a copy of itself to an entity.
struct PickUpCollision final : IEcsComponent {
    engine::ObjRef<PickUpItem> Item;
    engine::ObjRef<PickUpCollector> Collector;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        world.GetPool<PickUpCollision>().Add(entity) = *this;
    }

    template <class V>
    void Visit(V& v) {
        v("Item", Item);
        v("Collector", Collector);
    }
};

/// On a pick-up's entity once it was hidden because every reward it gives is already held.
struct WasCheckDisableByReward {};

}  // namespace game
