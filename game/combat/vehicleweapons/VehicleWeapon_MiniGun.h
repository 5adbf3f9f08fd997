#pragma once
/// A rapid-fire gun: while firing it launches a physical Damage projectile from its release point
/// every `shootCD` seconds of wall-clock time, so the game's time scale does not slow it. The
/// projectile then flies, hits and expires like any other.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/combat/vehicleweapons/AVehicleWeapon.h"
#include "game/frame/utils/TimeManager.h"

namespace game {

class VehicleWeapon_MiniGun : public AVehicleWeapon {
public:
    /// "Never shot": the first frame that fires shoots at once.
    static constexpr TimeManager::Clock::time_point NeverShot = TimeManager::Clock::time_point::min();

    float damage = 1.0f;
    float damageRadius = 0.0f;
    /// Seconds of wall-clock time between shots.
    float shootCD = 0.1f;
    /// How far a shot's direction strays, as a share of the forward direction.
    float spread = 0.05f;
    float forceExplosion = 0.0f;
    engine::ForceMode forceMode = engine::ForceMode::Impulse;
    /// Ricochets per shot, rounded at random (0.5 gives 0 or 1, each about half the time).
    float RicochetCount = 0.0f;
    SpawnEffectData HitEffectData;
    SpawnEffectData HoleEffectData;
    /// Downward acceleration of the projectile, on top of its body's own gravity.
    float Gravity = 0.0f;
    /// Launch speed.
    float StartVelocity = 50.0f;
    /// Seconds before an unspent projectile is destroyed.
    float lifetime = 2.0f;
    /// The projectile, with a rigid body.
    engine::ObjRef<engine::GameObject> bulletPrefab;
    /// Optional muzzle flash.
    engine::ObjRef<engine::GameObject> flashPrefab;
    /// The muzzle; the gun's own transform when not set.
    engine::ObjRef<engine::Transform> releasePoint;
    bool _isFire = false;
    TimeManager::Clock::time_point lastShoot = NeverShot;

    void SetIsFire(bool isFire) override { _isFire = isFire; }

    void Update() override;
    /// Whether a shot is due at `now`: never shot yet, `shootCD` passed, or the clock went back.
    bool IsShotDue(TimeManager::Clock::time_point now) const;
    /// Launches one projectile now (and the flash); the entity, or -1 when nothing could be launched.
    int Shoot();
    /// False, with one line each, without a bullet template or a release point.
    bool Validate(std::string_view prefix) const override;

    template <class V>
    void Visit(V& v) {
        v("damage", damage);
        v("damageRadius", damageRadius);
        v("shootCD", shootCD);
        v("spread", spread);
        v("forceExplosion", forceExplosion);
        v("forceMode", forceMode);
        v("RicochetCount", RicochetCount);
        v("HitEffectData", HitEffectData);
        v("HoleEffectData", HoleEffectData);
        v("Gravity", Gravity);
        v("StartVelocity", StartVelocity);
        v("lifetime", lifetime);
        v("bulletPrefab", bulletPrefab);
        v("flashPrefab", flashPrefab);
        v("releasePoint", releasePoint);
        v("_isFire", _isFire);
    }

private:
    bool _loggedNoBullet = false;
};

}  // namespace game
