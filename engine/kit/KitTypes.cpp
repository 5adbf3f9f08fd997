/*
 * Makes the kit's components known to the content system by name and enters the weapon's three
 * operations in the method table.
 */
#include "engine/kit/KitTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "engine/kit/AKitProjectile.h"
#include "engine/kit/AimTarget.h"
#include "engine/kit/Aimer.h"
#include "engine/kit/KitProjectile.h"
#include "engine/kit/ShootableWeapon.h"

namespace engine {

void RegisterKitTypes() {
    RegisterComponent<AimTarget>("AimTarget");
    RegisterComponent<Aimer>("Aimer");
    RegisterComponent<AKitProjectile>("AKitProjectile");
    // Registered with its base class, since ShootableWeapon looks projectiles up as AKitProjectile
    // and not by their concrete type.
    RegisterComponent<KitProjectile, AKitProjectile>("KitProjectile");
    RegisterComponent<ShootableWeapon>("ShootableWeapon");
    ENGINE_METHOD(ShootableWeapon, EquipProjectile);
    ENGINE_METHOD(ShootableWeapon, ReleaseProjectile);
    ENGINE_METHOD(ShootableWeapon, DestroyProjectileInstance);
}

}  // namespace engine
