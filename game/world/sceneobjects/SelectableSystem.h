#pragma once
/// Turns the highlight on for objects asked for this frame (SelectRequest) and off for those no
/// longer asked for; Selected records that it is shown.
#include "engine/ecs/Ecs.h"
#include "game/world/sceneobjects/Selectable.h"
#include "game/world/sceneobjects/SelectableComponents.h"

namespace game {

class SelectableSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _selectOn = nullptr;
    engine::EcsFilter* _selectOff = nullptr;
    engine::EcsPool<RefComponent<Selectable>>* _selectables = nullptr;
    engine::EcsPool<Selected>* _selected = nullptr;
};

}  // namespace game
