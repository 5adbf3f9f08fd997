#pragma once
/// Every damage request of the frame shows its value as a floating number over its target, even
/// over a target already dead or with less health left than the value.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class Health;

class FlyDamageSystem final : public engine::IEcsInitSystem,
                              public engine::IEcsRunSystem,
                              public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    std::vector<std::type_index> InputTypes() const override { return TypesOf<DamageComponent>(); }
    std::vector<std::type_index> OutputTypes() const override { return {}; }

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _requests = nullptr;
    engine::EcsPool<DamageComponent>* _damages = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
};

}  // namespace game
