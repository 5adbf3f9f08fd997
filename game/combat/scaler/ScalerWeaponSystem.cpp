/*
 * Turns the player's aim state into beam control in two passes per frame, one for holders that aim
 * and one for holders whose aim has ended. Both reach the tool through HeldScaler, which passes
 * over a holder with another weapon in hand. The camera's ray decides where the beam points, but
 * the beam's own ray decides what is scaled, so an object standing between the two is the one that
 * changes size.
 */
#include "game/combat/scaler/ScalerWeaponSystem.h"

#include "engine/physics/Physics.h"
#include "game/combat/weapons/HeldWeapon.h"
#include "game/combat/weapons/ProxyWeapon.h"

namespace game {

void ScalerWeaponSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _aiming =
        &_world->Filter<RefComponent<WeaponHolder>>().Inc<ControlledByPlayer>().Inc<AimComponent>().End();
    _finished =
        &_world->Filter<RefComponent<WeaponHolder>>().Inc<ControlledByPlayer>().Inc<FinishAim>().End();
    _holders = &_world->GetPool<RefComponent<WeaponHolder>>();
    _scalers = &_world->GetPool<RefComponent<ScalerWeapon>>();
    _datas = &_world->GetPool<WeaponDataComponent>();
}

void ScalerWeaponSystem::Run(engine::EcsSystems&) {
    // Release runs second, so a holder that matches both filters in one frame ends it with the
    // beam hidden.
    UpdateAim();
    UpdateRelease();
}

engine::Camera* ScalerWeaponSystem::MainCamera() {
    if (!_camera) _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
    return _camera.Get();
}

ScalerWeapon* ScalerWeaponSystem::HeldScaler(int holderEntity, int& weapon) const {
    const WeaponHolder* holder = _holders->Get(holderEntity).Value.Get();
    const std::optional<int> held = holder ? LiveWeaponEntity(*holder, *_world) : std::nullopt;
    // The weapon argument is written only past this check, so callers must not rely on it after a
    // null.
    if (!held || !_scalers->Has(*held)) return nullptr;
    weapon = *held;
    return _scalers->Get(*held).Value.Get();
}

void ScalerWeaponSystem::UpdateAim() {
    for (int entity : *_aiming) {
        int weapon = 0;
        ScalerWeapon* scaler = HeldScaler(entity, weapon);
        if (!scaler) continue;
        // A hidden beam means this aim has not been paid for yet. If the use is refused the beam
        // stays hidden, and the next aiming frame asks again.
        if (!scaler->ShowRay()) {
            WeaponData* data = _datas->Has(weapon) ? _datas->Get(weapon).WeaponData.get() : nullptr;
            if (!data || !ProxyWeapon::CheckAndSpendAmmo(*data)) continue;
        }
        scaler->SetShowRay(true);
        if (const engine::Camera* camera = MainCamera()) {
            const engine::Transform* view = camera->GetTransform();
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(view->Position(), view->Forward(), hit, kAimDistance,
                                         scaler->RaycastMask.value, engine::QueryTriggerInteraction::Ignore))
                scaler->SetLookPoint(hit.Point);
        }
        // Target was stored by the beam's last Update, so the turn made above counts only from its
        // next one.
        if (engine::GameObject* target = scaler->Target())
            if (ScalerComponent* scalable = target->GetComponent<ScalerComponent>())
                scalable->Scale(scaler->ScaleSpeed, scaler->ScaleMin, scaler->ScaleMax);
    }
}

void ScalerWeaponSystem::UpdateRelease() {
    for (int entity : *_finished) {
        int weapon = 0;
        if (ScalerWeapon* scaler = HeldScaler(entity, weapon)) scaler->SetShowRay(false);
    }
}

}  // namespace game
