#pragma once
/// The room exits at play: the survivor player with the key unlocks an exit by looking at its
/// marked collider from close enough, and raises EnterRoomExitEvent by walking into its trigger.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"
#include "game/world/hideandseek/HideAndSeekRoomExit.h"

namespace game {

struct CameraRaycastData;

/// Raises EnterRoomExitEvent when the player's solid collider enters an exit's trigger. Events
/// that name a destroyed entity are skipped: these pipelines have no collector check.
class EnterRoomExitSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    std::shared_ptr<engine::EcsEventBus> _bus;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<HideAndSeekRoomExit>>* _exits = nullptr;
    engine::EcsPool<ControlledByPlayer>* _players = nullptr;
};

/// Unlocks an exit once (WasRoomExitActivated, then its OnUnlock) when the key holder's camera ray
/// hits its marked collider within HideAndSeekConfig::RoomExitActivateDistance.
class ActivationRoomExitSystem final : public engine::IEcsInitSystem,
                                       public engine::IEcsRunSystem,
                                       public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override;
    std::vector<std::type_index> OutputTypes() const override { return {}; }

private:
    engine::EcsFilter* _keyHolders = nullptr;
    engine::EcsPool<CameraRaycastData>* _rays = nullptr;
};

}  // namespace game
