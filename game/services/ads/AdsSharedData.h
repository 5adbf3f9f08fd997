#pragma once
/// What every system of the ads world shares: the controller.
#include "engine/ecs/EcsSystem.h"
#include "game/services/ads/AdsController.h"

#include <memory>

namespace game::Ads {

struct AdsSharedData : engine::EcsSharedData {
    std::shared_ptr<::game::Ads::AdsController> AdsController =
        std::make_shared<::game::Ads::AdsController>();
};

}  // namespace game::Ads
