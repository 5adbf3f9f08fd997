#pragma once
/// Entity records of the player's work on an interaction object.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/frame/ecs/PackedEntityHolders.h"

#include <memory>

namespace game {

/// On the player's entity, written every frame: what the first-person camera looks at.
struct CameraRaycastData {
    /// The registered collector's entity under the ray; none without a hit or a collector.
    std::shared_ptr<CustomPackedEntityWithWorld> Entity;
    /// The last hit that named an entity (kept as it was while the ray names none).
    engine::RaycastHit RaycastHit;
};

/// On the player's entity while it stands inside interaction objects' triggers; removed when the
/// list empties.
struct InteractionObjectNearby {
    std::shared_ptr<ListEcsPackedEntityWithWorld> ListEntities =
        std::make_shared<ListEcsPackedEntityWithWorld>();
};

/// Tag on an interaction object's entity: it is finished, for good.
struct FinishInteractionObject {};

/// On the player's entity while it works on an interaction object.
struct InteractionObjectProgress {
    engine::EcsPackedEntityWithWorld Current;  ///< the object worked on
    float InteractionTime = 0.0f;              ///< seconds so far
    float MaxInteractionTime = 0.0f;           ///< seconds needed

    template <class V>
    void Visit(V& v) {
        v("Current", Current);
        v("InteractionTime", InteractionTime);
        v("MaxInteractionTime", MaxInteractionTime);
    }
};

}  // namespace game
