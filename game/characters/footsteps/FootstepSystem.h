#pragma once
/// Plays step sounds on each footstep owner's own audio source: characters step while their
/// walking input moves them on the ground or in water, vehicles while driven faster than a crawl.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class CharacterMovement;
class FootstepComponent;
class Vehicle;

class FootstepSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Squared input speed (characters) or speed (vehicles) above which they count as moving.
    static constexpr float MoveThreshold = 0.05f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _characters = nullptr;
    engine::EcsFilter* _vehicles = nullptr;
    engine::EcsFilter* _footsteps = nullptr;
    engine::EcsPool<RefComponent<CharacterMovement>>* _movements = nullptr;
    engine::EcsPool<RefComponent<Vehicle>>* _vehiclePool = nullptr;
    engine::EcsPool<RefComponent<FootstepComponent>>* _footstepPool = nullptr;
};

}  // namespace game
