#pragma once
/// The app-wide world's first system: at its initialisation the save gets its start items, once.
#include "engine/ecs/Ecs.h"

namespace game {

class InventorySystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;
};

}  // namespace game
