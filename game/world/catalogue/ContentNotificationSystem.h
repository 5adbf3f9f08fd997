#pragma once
/// Once per save: the catalogue entries present when a save is first used never count as new,
/// so a fresh save marks every entry announced; entries added to the catalogue later start new.
#include "engine/ecs/Ecs.h"

namespace game {

class ContentNotificationSystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;
};

}  // namespace game
