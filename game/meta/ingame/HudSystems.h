#pragma once
/// The sandbox HUD group's systems: the respawn window follows whether the player exists, and
/// the health bar is bound to the player's health whenever a new player may have come.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/SharedData.h"
#include "game/services/audio/AudioComponents.h"

namespace game {

class Health;

/// Opens the respawn window (with the death sound) once the player's unit is gone; closes it
/// once a player exists again.
class UpdateRespawnPlayerUISystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<Audio::SpawnSound>* _sounds = nullptr;
};

/// Attaches the in-game screen's health image to the player's health when the screen has just
/// opened and on every frame with a pending spawn request.
class HealthBarHudSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    bool _windowWasOpen = false;
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<RefComponent<Health>>* _healths = nullptr;
};

/// Puts the HUD systems under their pipeline names.
void RegisterHudSystems();

}  // namespace game
