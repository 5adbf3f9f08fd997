/*
 * Makes the combat classes known to the engine's type registration: weapons, vehicles and their
 * weapons, projectile parts and the weapon bar's pieces. The one function works in two groups.
 * Scene components come first, each with a string name and, where it declares one, a base type;
 * entity components and events follow as roots, given by type alone. A base registered here stands
 * before the types that name it. Only types are entered; the systems that work on them are
 * registered by RegisterCombatSystems.
 */
#include "game/combat/harpoon/Harpoon.h"
#include "game/combat/harpoon/HarpoonProjectile.h"
#include "game/combat/ropeconnector/PhysicConnectorWeapon.h"
#include "game/combat/scaler/ScalerWeapon.h"
#include "game/combat/scaler/SimpleLaser.h"
#include "game/combat/CombatTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/combat/kitweapons/AimController.h"
#include "game/combat/kitweapons/Shotgun.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/melee/Detonator.h"
#include "game/combat/melee/Laser.h"
#include "game/combat/melee/Melee.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/shooting/Shootable.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/shooting/WeaponAnimationEventHandler.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleSound.h"
#include "game/combat/vehicles/Vehicle_Armor.h"
#include "game/combat/vehicles/Vehicle_Car.h"
#include "game/combat/vehicles/Vehicle_Helicopter.h"
#include "game/combat/vehicles/Vehicle_Horse.h"
#include "game/combat/vehicles/Vehicle_SpaceShip.h"
#include "game/combat/vehicles/Vehicle_Turret.h"
#include "game/combat/vehicles/Vehicle_WarRobot.h"
#include "game/combat/vehicleweapons/SelfDestroyTimer.h"
#include "game/combat/vehicleweapons/VehicleWeaponController.h"
#include "game/combat/vehicleweapons/VehicleWeaponPack.h"
#include "game/combat/vehicleweapons/VehicleWeapon_Laser.h"
#include "game/combat/vehicleweapons/VehicleWeapon_MiniGun.h"
#include "game/combat/weaponbar/WeaponCell.h"
#include "game/combat/weaponbar/WeaponsHud.h"
#include "game/combat/weapons/AttackTrigger.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/combat/weapons/WeaponView.h"

namespace game {

void RegisterCombatTypes() {
    // AEcsComponent, named as the base here, is the class whose SetEcsWorld, SetEcsEntity and
    // InitEcs tie a scene part to an entity; SpawnUnitsSystem gathers the parts of a unit's body
    // by that base. A line with no second argument declares no such tie.
    engine::RegisterComponent<WeaponHolder, AEcsComponent>("WeaponHolder");
    engine::RegisterComponent<WeaponView, AEcsComponent>("WeaponView");
    engine::RegisterComponent<AttackTrigger>("AttackTrigger");
    engine::RegisterComponent<AttackTriggers>("AttackTriggers");
    engine::RegisterComponent<Shootable, AEcsComponent>("Shootable");
    engine::RegisterComponent<PreInstantiateProjectileView>("PreInstantiateProjectileView");
    engine::RegisterComponent<WeaponAnimationEventHandler, AEcsComponent>("WeaponAnimationEventHandler");
    engine::RegisterComponent<WeaponAnimationEventHandlerHelper>("WeaponAnimationEventHandlerHelper");
    engine::RegisterComponent<VehicleDriver, AEcsComponent>("VehicleDriver");
    engine::RegisterComponent<Vehicle, AEcsComponent>("Vehicle");
    // The seven vehicle kinds name Vehicle and not AEcsComponent, which they reach in two steps:
    // Vehicle_Car leads to Vehicle, and Vehicle's own line leads to AEcsComponent. A new kind
    // takes the same form and goes below Vehicle.
    engine::RegisterComponent<Vehicle_Armor, Vehicle>("Vehicle_Armor");
    engine::RegisterComponent<Vehicle_Car, Vehicle>("Vehicle_Car");
    engine::RegisterComponent<Vehicle_Helicopter, Vehicle>("Vehicle_Helicopter");
    engine::RegisterComponent<Vehicle_Horse, Vehicle>("Vehicle_Horse");
    engine::RegisterComponent<Vehicle_SpaceShip, Vehicle>("Vehicle_SpaceShip");
    engine::RegisterComponent<Vehicle_Turret, Vehicle>("Vehicle_Turret");
    engine::RegisterComponent<Vehicle_WarRobot, Vehicle>("Vehicle_WarRobot");
    engine::RegisterComponent<VehicleSound, AEcsComponent>("VehicleSound");
    engine::RegisterComponent<VehicleWeaponController, AEcsComponent>("VehicleWeaponController");
    // Unlike Vehicle, this base declares no AEcsComponent, so the chain from VehicleWeapon_Laser
    // ends here. The VehicleWeaponController above does declare it.
    engine::RegisterComponent<AVehicleWeapon>("AVehicleWeapon");
    engine::RegisterComponent<VehicleWeaponPack, AVehicleWeapon>("VehicleWeaponPack");
    engine::RegisterComponent<VehicleWeapon_Laser, AVehicleWeapon>("VehicleWeapon_Laser");
    engine::RegisterComponent<VehicleWeapon_MiniGun, AVehicleWeapon>("VehicleWeapon_MiniGun");
    engine::RegisterComponent<SelfDestroyTimer>("SelfDestroyTimer");
    engine::RegisterComponent<LifeTimeComponent, AEcsComponent>("LifeTimeComponent");
    engine::RegisterComponent<ProjectileTrajectoryDrawer, AEcsComponent>("ProjectileTrajectoryDrawer");
    // Laser, SimpleLaser and VehicleWeapon_Laser are three separate types with their own strings,
    // and only the last declares a base.
    engine::RegisterComponent<Laser>("Laser");
    engine::RegisterComponent<Melee, AEcsComponent>("Melee");
    engine::RegisterComponent<Detonator, AEcsComponent>("Detonator");
    engine::RegisterComponent<DieByDetonator, AEcsComponent>("DieByDetonator");
    engine::RegisterComponent<WeaponsHud>("WeaponsHud");
    engine::RegisterComponent<WeaponCell>("WeaponCell");
    engine::RegisterComponent<SwitchWeaponCell>("SwitchWeaponCell");
    engine::RegisterComponent<AimController>("AimController");
    // The base is the engine's own ShootableWeapon, not the game's Shootable registered above, in
    // spite of the similar name.
    engine::RegisterComponent<Shotgun, engine::ShootableWeapon>("Shotgun");
    engine::RegisterComponent<Harpoon, AEcsComponent>("Harpoon");
    engine::RegisterComponent<HarpoonProjectile, AEcsComponent>("HarpoonProjectile");
    engine::RegisterComponent<ScalerWeapon, AEcsComponent>("ScalerWeapon");
    engine::RegisterComponent<ScalerComponent, AEcsComponent>("ScalerComponent");
    engine::RegisterComponent<SimpleLaser>("SimpleLaser");
    engine::RegisterComponent<PhysicConnectorWeapon, AEcsComponent>("PhysicConnectorWeapon");
    engine::RegisterComponent<PhysicConnectorDrawer, AEcsComponent>("PhysicConnectorDrawer");
    engine::RegisterComponent<PhysicConnector, AEcsComponent>("PhysicConnector");
    // Entity components and events with data, so that dumps show their values.
    ENGINE_REGISTER_ROOT(LifeTime);
    // A root is given no string and no base. The gain is in dumps, so a marker component without
    // data has no values to show and no need of a line here.
    ENGINE_REGISTER_ROOT(DrawProjectileTrajectory);
    ENGINE_REGISTER_ROOT(ProjectileTrajectory);
    ENGINE_REGISTER_ROOT(AddWeapon);
    ENGINE_REGISTER_ROOT(EquipWeapon);
    ENGINE_REGISTER_ROOT(EquipWeaponEvent);
    ENGINE_REGISTER_ROOT(WeaponOwnerData);
    ENGINE_REGISTER_ROOT(WeaponDataComponent);
    // Some roots have names close to scene components: Projectile beside HarpoonProjectile,
    // LifeTime beside LifeTimeComponent. The root is data on an entity, the other a part on a
    // scene object, so one cannot stand in for the other.
    ENGINE_REGISTER_ROOT(Projectile);
    ENGINE_REGISTER_ROOT(ProjectilePhysicsMovement);
}

}  // namespace game
