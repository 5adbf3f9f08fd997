#pragma once
/// The survivor player's goals in a room.
#include "engine/ecs/EcsPackedEntity.h"

#include <string>

namespace game {

class HideAndSeekRoomGoal {
public:
    virtual ~HideAndSeekRoomGoal() = default;
    /// Shown by the goals HUD.
    std::string Description;
    /// Set by the scenario from CheckIsDone, never cleared.
    bool IsDone = false;
    virtual bool CheckIsDone() = 0;
};

/// Done once its interaction object is finished; an object destroyed before never is.
class InteractObjectRoomGoal final : public HideAndSeekRoomGoal {
public:
    engine::EcsPackedEntityWithWorld InteractObjectEntity;
    bool CheckIsDone() override;
};

}  // namespace game
