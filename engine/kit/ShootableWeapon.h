#pragma once
/// The kit's shootable weapon: loads a projectile from its template at the projectile parent
/// (or the aim origin), and on release fires it from the aim origin towards its owner's aim
/// point with the weapon's power, gravity, damage and hit rules. Variants override the three
/// operations; the plain versions here handle one projectile.
#include "engine/audio/AudioSource.h"
#include "engine/content/LayerMask.h"
#include "engine/core/Routine.h"
#include "engine/kit/AKitProjectile.h"
#include "engine/kit/Aimer.h"
#include "engine/kit/KitStatModifier.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <string>

namespace engine {

class ShootableWeapon : public Component {
public:
    ObjRef<Transform> projectileParent;
    ObjRef<Transform> aimOrigin;
    /// The projectile template; it must carry an AKitProjectile.
    ObjRef<GameObject> projectile;
    /// Shots left; negative for no limit.
    int ammunition = -1;
    float power = 20.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Lift each shot by `aimAngle` degrees against gravity.
    bool useAimAngle = false;
    float aimAngle = 0.0f;
    /// How far the shot was charged, 0..1 (more is taken as 1).
    float chargeRatio = 0.0f;
    KitStatModifier statModifier;
    LayerMask hitLayer = LayerMask::Everything();
    QueryTriggerInteraction triggerInteraction = QueryTriggerInteraction::Ignore;
    /// A template left where a projectile hits; optional.
    ObjRef<GameObject> hitEffect;
    ObjRef<AudioSource> fireSound;
    /// Off: a release discards what is loaded instead of firing it.
    bool releaseProjectile = true;
    /// Load at the moment of firing rather than beforehand.
    bool instantiateOnFire = true;
    /// The character holding the weapon; its aimer gives the aim point.
    ObjRef<GameObject> owner;

    template <class V>
    void Visit(V& v) {
        v("projectileParent", projectileParent);
        v("aimOrigin", aimOrigin);
        v("projectile", projectile);
        v("ammunition", ammunition);
        v("power", power);
        v("gravity", gravity);
        v("useAimAngle", useAimAngle);
        v("aimAngle", aimAngle);
        v("chargeRatio", chargeRatio);
        v("statModifier", statModifier);
        v("hitLayer", hitLayer);
        v("triggerInteraction", triggerInteraction);
        v("hitEffect", hitEffect);
        v("fireSound", fireSound);
        v("releaseProjectile", releaseProjectile);
        v("instantiateOnFire", instantiateOnFire);
        v("owner", owner);
    }

    /// The single loaded projectile and its interface (the plain versions use these).
    ObjRef<GameObject> projectileInstance;
    ObjRef<AKitProjectile> projectileInterface;

    /// Raised with each projectile as it is loaded, and as it is fired.
    ListenerList<GameObject*> OnProjectileLoaded;
    ListenerList<GameObject*> OnProjectileFired;
    /// Told false when a shot is released, so a trajectory preview can hide.
    std::function<void(bool)> PredictionCallback;

    bool HasAmmunition() const { return ammunition != 0; }
    /// Takes n shots, down to 0; nothing without a limit.
    void ReduceAmmunition(int n);
    void ResetCharge() { chargeRatio = 0.0f; }
    /// The damage of a shot at the current charge.
    KitStatModifier ChargedModifier() const { return statModifier.Charged(chargeRatio); }

    virtual void EquipProjectile();
    virtual void ReleaseProjectile();
    virtual void DestroyProjectileInstance();

    /// Runs `call` in the routine phase two frames from now, unless the weapon stops first.
    void CallInTwoFrames(std::function<void()> call);

protected:
    /// The aim origin, or the weapon's own transform.
    Transform* AimOriginTransform() const;
    /// Where loaded projectiles sit: the projectile parent's pose, else the aim origin's.
    void LoadPose(glm::vec3& position, glm::quat& rotation) const;
    /// The projectile template when it is one and carries an AKitProjectile, else null.
    const GameObject* ProjectileTemplate() const;
    /// Instantiates one loaded projectile (offsets applied, body kinematic, collider off,
    /// loaded event, debug line); the copy's interface, or null when it could not be made.
    AKitProjectile* LoadOne(const GameObject& source, glm::vec3 position, glm::quat rotation);
    /// Unit vector from the aim origin to the owner's aim point (the origin's forward without one).
    glm::vec3 AimDirection() const;
    /// The direction lifted by the aim angle against gravity when the flag is set; directions
    /// without a lift axis (zero, or along gravity) are kept.
    glm::vec3 LiftByAimAngle(glm::vec3 direction) const;
    /// Detaches, places and fires one loaded projectile with this velocity.
    void Launch(GameObject& object, AKitProjectile& projectileApi, glm::vec3 velocity);
    /// The start every release shares: nothing while inactive, the prediction switched off, the
    /// loaded projectiles discarded when releasing is off, else loading when fire-time
    /// instantiation is on and the ammunition paid two frames later. True when a shot follows.
    bool BeginRelease();
    /// Fire sound and charge reset, after a shot.
    void FinishRelease();

private:
    Routine CallLater(std::function<void()> call);
    mutable bool _reportedNoAimer = false;
};

}  // namespace engine
