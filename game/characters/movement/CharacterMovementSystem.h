#pragma once
/// Moves every character with a CharacterMovement by the player-input record, once a frame; a
/// character in a vehicle is not moved and stops running.
#include "engine/ecs/Ecs.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class CharacterMovement;

class CharacterMovementSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// The main camera's transform, found on first use and kept; looked up again once it is gone
    /// (the player's camera goes with the player).
    engine::Transform* CameraTransform();

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsFilter* _walking = nullptr;
    engine::EcsFilter* _inVehicle = nullptr;
    engine::EcsPool<RefComponent<CharacterMovement>>* _movements = nullptr;
    engine::ObjRef<engine::Transform> _cameraTransform;
};

}  // namespace game
