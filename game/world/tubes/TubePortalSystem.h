#pragma once
/// Starts a tube ride for a survivor player whose camera ray rests on a tube within
/// HideAndSeekConfig::TubePortalActivateDistance; the monster player never rides.
#include "engine/ecs/Ecs.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class TubePortalSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem, public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override;
    std::vector<std::type_index> OutputTypes() const override { return {}; }

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _players = nullptr;
};

}  // namespace game
