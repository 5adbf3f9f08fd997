#pragma once
/// While the player aims, writes the held shootable's trajectory from the first-person view: from
/// the weapon's spawn dummy towards what the main camera's centre ray hits (or 100 units along it),
/// raised by the weapon's ShootAngle; and asks for the aim preview. A held harpoon gets the straight
/// line from its hook's seat at its ProjectileSpeed, without gravity or preview.
#include "engine/ecs/Ecs.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/player/Player.h"
#include "game/combat/harpoon/Harpoon.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponHolder.h"

#include <glm/vec3.hpp>

namespace game {

class PlayerProjectileTrajectorySystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr float kAimDistance = 100.0f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

    /// `direction` turned up by `degrees` in its vertical plane; a vertical direction has no such
    /// plane and stays as it is.
    static glm::vec3 Raise(glm::vec3 direction, float degrees);

private:
    engine::Camera* MainCamera();
    /// The harpoon's straight line from its hook's seat towards the aimed point.
    void AimHarpoon(int weapon);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _aiming = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<Shootable>>* _shootables = nullptr;
    engine::EcsPool<ProjectileTrajectory>* _trajectories = nullptr;
    engine::EcsPool<DrawProjectileTrajectory>* _draws = nullptr;
    engine::EcsPool<RefComponent<Harpoon>>* _harpoons = nullptr;
    engine::ObjRef<engine::Camera> _camera;
    bool _reportedNoCamera = false;
};

}  // namespace game
