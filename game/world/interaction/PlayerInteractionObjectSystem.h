#pragma once
/// The survivor player's work on its goal objects: standing inside an object's trigger and looking
/// at it for its InteractionTime finishes it; looking away or stepping out restarts from 0.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionObject.h"

#include <memory>

namespace game {

class PlayerInteractionObjectSystem final : public engine::IEcsInitSystem,
                                            public engine::IEcsRunSystem,
                                            public ISystemsOrderCheck {
public:
    void Init(engine::EcsSystems& systems) override;
    /// Proximity from the frame's trigger events, then starting, then progress.
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override;
    std::vector<std::type_index> OutputTypes() const override;

private:
    void Proximity();
    void Start();
    void Progress();
    /// Valid, an unfinished interaction object of the player's, and the one the ray names.
    bool CanWorkOn(const engine::EcsPackedEntityWithWorld& object, const CameraRaycastData& ray) const;
    void Finish(const engine::EcsPackedEntityWithWorld& object);

    engine::EcsWorld* _world = nullptr;
    std::shared_ptr<engine::EcsEventBus> _bus;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _idle = nullptr;
    engine::EcsFilter* _working = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<ControlledByPlayer>* _players = nullptr;
    engine::EcsPool<RefComponent<InteractionObject>>* _objects = nullptr;
    engine::EcsPool<CameraRaycastData>* _rays = nullptr;
    engine::EcsPool<InteractionObjectNearby>* _nearby = nullptr;
    engine::EcsPool<InteractionObjectProgress>* _progress = nullptr;
};

}  // namespace game
