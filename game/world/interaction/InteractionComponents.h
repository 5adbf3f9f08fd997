#pragma once
/// Entity records of the player's work on an interaction object.
#include "engine/ecs/EcsPackedEntity.h"

namespace game {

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
