/*
 * Loads one projectile copy, holds it kinematic with its collider off, and later launches it
 * towards the owner's aim point. EquipProjectile fills projectileInstance and projectileInterface;
 * ReleaseProjectile goes through BeginRelease, Launch and FinishRelease and empties the pair,
 * while DestroyProjectileInstance discards it. A filled instance blocks another load. Ammunition
 * is paid by a routine two frames after the release begins.
 */
#include "engine/kit/ShootableWeapon.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

void ShootableWeapon::ReduceAmmunition(int n) {
    // Negative means no limit and must stay untouched. A limited count stops at 0: 1 less 3 gives
    // 0, not -2, which would read as unlimited.
    if (ammunition >= 0) ammunition = std::max(0, ammunition - n);
}

void ShootableWeapon::CallInTwoFrames(std::function<void()> call) { StartRoutine(CallLater(std::move(call))); }

// `call` is taken by value so that it lives in the coroutine's own frame; a reference would dangle
// once the caller returns at the first wait.
Routine ShootableWeapon::CallLater(std::function<void()> call) {
    co_await NextFrame{};
    co_await NextFrame{};
    call();
}

Transform* ShootableWeapon::AimOriginTransform() const {
    Transform* origin = aimOrigin.Get();
    return origin ? origin : GetTransform();
}

void ShootableWeapon::LoadPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform* from = projectileParent ? projectileParent.Get() : AimOriginTransform();
    position = from->Position();
    rotation = from->Rotation();
}

const GameObject* ShootableWeapon::ProjectileTemplate() const {
    const GameObject* source = projectile.Get();
    // Without the projectile interface a copy could never be fired, so it is no projectile at all.
    if (!source || !source->IsInert() || !source->GetComponent<AKitProjectile>()) return nullptr;
    return source;
}

AKitProjectile* ShootableWeapon::LoadOne(const GameObject& source, glm::vec3 position, glm::quat rotation) {
    GameObject* copy = Instantiate(&source, position, rotation, projectileParent.Get());
    if (!copy) return nullptr;
    // A reference, not the raw pointer, so the check after the event can tell whether the copy
    // still exists.
    const ObjRef<GameObject> copyRef(copy);
    AKitProjectile* api = copy->GetComponent<AKitProjectile>();
    Transform* transform = copy->GetTransform();
    if (api) {
        // Moved before it is turned: both steps use the copy's own axes, so in the other order
        // rotationOffset would also swing the position offset.
        transform->Translate(api->positionOffset, Space::Self);
        transform->Rotate(api->rotationOffset, Space::Self);
    }
    if (Rigidbody* body = copy->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    }
    if (Collider* collider = copy->GetComponent<Collider>()) collider->SetEnabled(false);
    OnProjectileLoaded.Invoke(copy);
    if (!copyRef) return nullptr;  // a listener may have removed it
    Log::Debug("◘ [Projectile Equiped] [" + copy->Name() + "] ");
    return api;
}

glm::vec3 ShootableWeapon::AimDirection() const {
    const Transform* origin = AimOriginTransform();
    const Aimer* aimer = owner ? owner->GetComponentInChildren<Aimer>(true) : nullptr;
    if (!aimer) {
        // Asked for on every shot, so the missing aimer is reported once per weapon.
        if (!_reportedNoAimer) {
            _reportedNoAimer = true;
            Log::Warning("ShootableWeapon on '{}': no owner with an aimer; shots go along the aim origin's forward",
                         Name());
        }
        return origin->Forward();
    }
    const glm::vec3 toPoint = aimer->AimPoint() - origin->Position();
    const float length = glm::length(toPoint);
    // An aim point lying on the origin gives no direction, and dividing by its length would give
    // NaNs.
    return length > 1e-6f ? toPoint / length : origin->Forward();
}

glm::vec3 ShootableWeapon::LiftByAimAngle(glm::vec3 direction) const {
    if (!useAimAngle) return direction;
    // This axis makes a positive angle turn away from gravity. With gravity down and a direction
    // of (0, 0, 1) it points along -x, and 30 degrees give about (0, 0.5, 0.87).
    const glm::vec3 axis = glm::cross(gravity, direction);
    const float length = glm::length(axis);
    // No axis to turn about (zero direction, or one along gravity): a lift would give NaNs.
    if (!(length > 1e-6f)) return direction;
    return glm::angleAxis(glm::radians(aimAngle), axis / length) * direction;
}

void ShootableWeapon::Launch(GameObject& object, AKitProjectile& projectileApi, glm::vec3 velocity) {
    Transform* transform = object.GetTransform();
    // Detached first, keeping its world pose, so the weapon's later movement no longer carries the
    // shot.
    transform->SetParent(nullptr, true);
    transform->SetPosition(AimOriginTransform()->Position());
    const float speed = glm::length(velocity);
    // The facing has to be set before the Translate below, which applies the offset along the
    // projectile's own axes. The offset is applied anew because SetPosition has just replaced the
    // loaded position.
    if (speed > 1e-6f) transform->SetForward(velocity / speed);
    transform->Translate(projectileApi.positionOffset, Space::Self);
    projectileApi.Prepare(owner.Get(), gravity, velocity, hitLayer, triggerInteraction);
    if (const GameObject* effect = hitEffect.Get()) projectileApi.SetHitEffect(effect);
    // Reads the charge now; FinishRelease sets it back to 0 after the launch. Everything the
    // projectile needs is handed over before Fire.
    projectileApi.PrepareDamage(ChargedModifier());
    Log::Debug("◘ [Projectile Released] [" + object.Name() + "]");
    projectileApi.Fire();
    OnProjectileFired.Invoke(&object);
}

void ShootableWeapon::FinishRelease() {
    if (AudioSource* sound = fireSound.Get()) sound->Play();
    ResetCharge();
}

void ShootableWeapon::EquipProjectile() {
    // A projectile already loaded is kept, so a release with instantiateOnFire on fires that one
    // and does not load a second.
    if (!HasAmmunition() || projectileInstance) return;
    glm::vec3 position;
    glm::quat rotation;
    LoadPose(position, rotation);
    const GameObject* source = ProjectileTemplate();
    if (!source) {
        Log::Error("ShootableWeapon: projectile is missing or not a template");
        return;
    }
    if (AKitProjectile* api = LoadOne(*source, position, rotation)) {
        projectileInstance = api->GetGameObject();
        projectileInterface = api;
    }
}

bool ShootableWeapon::BeginRelease() {
    if (!GetGameObject()->ActiveInHierarchy()) return false;
    // Told before the releaseProjectile check, so the preview also hides when the projectile is
    // discarded.
    if (PredictionCallback) PredictionCallback(false);
    if (!releaseProjectile) {
        DestroyProjectileInstance();
        return false;
    }
    if (instantiateOnFire) EquipProjectile();
    // Paid later than the load above: with one shot left, HasAmmunition still holds while
    // EquipProjectile runs, and the count reaches 0 two frames on.
    CallInTwoFrames([this] { ReduceAmmunition(1); });
    return true;
}

void ShootableWeapon::ReleaseProjectile() {
    if (!BeginRelease()) return;
    GameObject* object = projectileInstance.Get();
    AKitProjectile* api = projectileInterface.Get();
    if (!object || !api) return;
    // The direction has unit length, so `power` is the launch speed: 20 means 20 units per second.
    Launch(*object, *api, LiftByAimAngle(AimDirection()) * power);
    // Only the references are dropped; the projectile flies on by itself, and the weapon is free
    // to load the next one.
    projectileInstance.Reset();
    projectileInterface.Reset();
    FinishRelease();
}

void ShootableWeapon::DestroyProjectileInstance() {
    if (GameObject* object = projectileInstance.Get()) {
        Log::Debug("[Destroy Projectile Instance]");
        Destroy(object);
    }
    projectileInstance.Reset();
    projectileInterface.Reset();
}

}  // namespace engine
