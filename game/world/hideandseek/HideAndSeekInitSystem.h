#pragma once
/// First system of the hide-and-seek pipeline.
#include "engine/ecs/Ecs.h"

namespace game {

/// Initialisation only: stores the current map in the HideAndSeekSharedData (any other shared data
/// is a programming error).
class HideAndSeek_InitSystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;
};

}  // namespace game
