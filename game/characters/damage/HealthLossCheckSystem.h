#pragma once
/// Turns an emptied health into death: a target hurt this frame whose health is at 0 or below
/// dies once and is marked for destruction. A health that was never hurt is left alone.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class Health;

class HealthLossCheckSystem final : public engine::IEcsInitSystem,
                                    public engine::IEcsRunSystem,
                                    public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    std::vector<std::type_index> InputTypes() const override { return TypesOf<WasDamage>(); }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<GameObjectDestroy>(); }

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
