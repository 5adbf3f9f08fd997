/*
 * Enters the weapon, projectile, vehicle and melee systems in SystemRegistry, each under a string
 * key. All but one are entered by type alone. MeleeDamageSystem is entered with a factory, because
 * its constructor needs an answer that depends on the shared data of the EcsSystems it will run
 * in, and no EcsSystems exists at this point.
 */
#include "game/combat/CombatSystems.h"

#include "game/combat/harpoon/HarpoonSystem.h"
#include "game/combat/lifetime/LifeTimeComponentSystem.h"
#include "game/combat/ropeconnector/PhysicConnectorWeaponSystem.h"
#include "game/combat/scaler/ScalerWeaponSystem.h"
#include "game/combat/melee/DetonatorSystem.h"
#include "game/combat/melee/MeleeAttackSystems.h"
#include "game/combat/melee/MeleeDamageSystem.h"
#include "game/combat/projectiles/ProjectileCollisionDamageSystem.h"
#include "game/combat/projectiles/ProjectileMovementSystem.h"
#include "game/combat/shooting/FiringSystems.h"
#include "game/combat/shooting/PlayerAimSystem.h"
#include "game/combat/shooting/PlayerProjectileTrajectorySystem.h"
#include "game/combat/shooting/SpawnProjectileShootableSystem.h"
#include "game/combat/shooting/WeaponAnimationEventSystem.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawerSystem.h"
#include "game/combat/vehicles/VehicleControlSystem.h"
#include "game/combat/vehicles/VehicleMountSystem.h"
#include "game/combat/vehicles/VehicleSoundSystem.h"
#include "game/combat/vehicles/VehicleZoneCheckSystem.h"
#include "game/combat/vehicleweapons/VehicleWeaponControlSystem.h"
#include "game/combat/weaponbar/WeaponViewInfoPanelSystem.h"
#include "game/combat/weaponbar/WeaponsHudSystem.h"
#include "game/combat/weapons/EquipWeaponSystem.h"
#include "game/combat/weapons/PlayerEquipWeaponSystem.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/world/modes/SandboxGame.h"

namespace game {

// RegisterUnitSystems fills the same registry, so these keys share one set of names with the
// units' systems. A new system needs a line here and a pipeline row with the same name.
void RegisterCombatSystems() {
    SystemRegistry::Register<LifeTimeComponentSystem>("LifeTimeComponentSystem");
    SystemRegistry::Register<PlayerEquipWeaponSystem>("PlayerEquipWeaponSystem");
    SystemRegistry::Register<EquipWeaponSystem>("EquipWeaponSystem");
    SystemRegistry::Register<PlayerAimSystem>("PlayerAimSystem");
    SystemRegistry::Register<PlayerProjectileTrajectorySystem>("PlayerProjectileTrajectorySystem");
    SystemRegistry::Register<PlayerFinishAimShootSystem>("PlayerFinishAimShootSystem");
    SystemRegistry::Register<AutomaticShootableSystem>("AutomaticShootableSystem");
    SystemRegistry::Register<WeaponAnimationEventSystem>("WeaponAnimationEventSystem");
    SystemRegistry::Register<SpawnProjectileShootableSystem>("SpawnProjectileShootableSystem");
    SystemRegistry::Register<ProjectileMovementSystem>("ProjectileMovementSystem");
    SystemRegistry::Register<ProjectileCollisionDamageSystem>("ProjectileCollisionDamageSystem");
    SystemRegistry::Register<ProjectileTrajectoryDrawerSystem>("ProjectileTrajectoryDrawerSystem");
    SystemRegistry::Register<WeaponViewInfoPanelSystem>("WeaponViewInfoPanelSystem");
    SystemRegistry::Register<WeaponsHudSystem>("WeaponsHudSystem");
    SystemRegistry::Register<VehicleControlSystem>("VehicleControlSystem");
    SystemRegistry::Register<VehicleWeaponControlSystem>("VehicleWeaponControlSystem");
    SystemRegistry::Register<VehicleZoneCheckSystem>("VehicleZoneCheckSystem");
    SystemRegistry::Register<VehicleMountSystem>("VehicleMountSystem");
    SystemRegistry::Register<VehicleSoundSystem>("VehicleSoundSystem");
    SystemRegistry::Register<HarpoonSystem>("HarpoonSystem");
    SystemRegistry::Register<ScalerWeaponSystem>("ScalerWeaponSystem");
    SystemRegistry::Register<PhysicConnectorWeaponSystem>("PhysicConnectorWeaponSystem");
    SystemRegistry::Register<PlayerStartMeleeAttackSystem>("PlayerStartMeleeAttackSystem");
    SystemRegistry::Register<EndMeleeAttackSystem>("EndMeleeAttackSystem");
    SystemRegistry::Register<PlayerAutomaticStartMeleeAttackSystem>("PlayerAutomaticStartMeleeAttackSystem");
    // Only the sandbox consumes battle-mode requests; elsewhere they would pile up unread.
    SystemRegistry::Register(
        "MeleeDamageSystem", [](engine::EcsSystems& systems) -> std::unique_ptr<engine::IEcsSystem> {
            // The cast gives null when the shared data is of another kind, so the flag is true in
            // the sandbox and false elsewhere; the system is built either way, whereas
            // SpawnPetsSystem throws outside the sandbox. The question is asked once, when the
            // factory runs, so the shared data must already be in the EcsSystems by then. The
            // lambda spells out its return type because make_unique yields a pointer to
            // MeleeDamageSystem, which has to become one to IEcsSystem. SandboxGame.h is included
            // for this cast, which needs the complete class.
            return std::make_unique<MeleeDamageSystem>(
                dynamic_cast<SandboxSharedData*>(systems.GetShared<ASharedData>()) != nullptr);
        });
    // Back to the plain form, as nothing about the game mode is passed to this system.
    SystemRegistry::Register<DetonatorSystem>("DetonatorSystem");
}

}  // namespace game
