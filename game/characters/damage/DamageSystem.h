#pragma once
/// Applies every damage request that exists when it runs: the target's health drops by the value
/// (a negative value heals), kept in [0, maximum], and the target is tagged WasDamage. A hit on
/// the player also flashes the screen and, while the player lives, asks for the hurt sound.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class DamageSystem final : public engine::IEcsInitSystem,
                           public engine::IEcsRunSystem,
                           public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    std::vector<std::type_index> InputTypes() const override { return TypesOf<DamageComponent>(); }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<WasDamage>(); }

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<DamageComponent>* _damages = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

}  // namespace game
