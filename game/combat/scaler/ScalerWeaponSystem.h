#pragma once
/// Drives the player's scaler: while aiming, the beam shows (its first frame costs one use),
/// points where the camera's centre ray hits, and scales what the beam itself hits; when the aim
/// ends the beam hides.
#include "engine/ecs/Ecs.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/player/Player.h"
#include "game/combat/scaler/ScalerWeapon.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponHolder.h"

namespace game {

class ScalerWeaponSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr float kAimDistance = 100.0f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void UpdateAim();
    void UpdateRelease();
    /// The holder's live scaler, with its weapon entity; null when it holds something else.
    ScalerWeapon* HeldScaler(int holderEntity, int& weapon) const;
    engine::Camera* MainCamera();

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _aiming = nullptr;
    engine::EcsFilter* _finished = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
    engine::EcsPool<RefComponent<ScalerWeapon>>* _scalers = nullptr;
    engine::EcsPool<WeaponDataComponent>* _datas = nullptr;
    engine::ObjRef<engine::Camera> _camera;
};

}  // namespace game
