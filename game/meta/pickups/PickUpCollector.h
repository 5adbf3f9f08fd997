#pragma once
/// Marks the object that collects pick-ups (the player character). Its registration adds
/// RefComponent<PickUpCollector>.
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <vector>

namespace game {

class PickUpItem;

class PickUpCollector : public AEcsComponent {
public:
    /// Carried by the content; nothing fills or reads it.
    std::vector<engine::ObjRef<PickUpItem>> InRangeItems;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<PickUpCollector>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("InRangeItems", InRangeItems);
    }
};

}  // namespace game
