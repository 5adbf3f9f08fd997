/*
 * Builds one fixed table that sets what runs in a sandbox frame and when short-lived data
 * disappears. It mixes rows that name a system, some with a group name as well, with rows that
 * delete one component type, and ends with a row for two singleton events. Work moves down the
 * table: spawning and input first, then movement, weapons, units, projectiles and pickups, then
 * damage, the marking of objects for destruction, the reactions to death, the interface, effects
 * and sounds, and at last the destruction itself. Rows pass data on through components and events,
 * so moving one row can change what others read.
 */
#include "game/world/modes/SandboxPipeline.h"

#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/characters/playerspawn/PlayerSpawnComponents.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/unitspawn/UnitSpawnComponents.h"
#include "game/combat/harpoon/HarpoonComponents.h"
#include "game/combat/ropeconnector/PhysicConnectorComponents.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/meta/pickups/PickUpComponents.h"
#include "game/meta/shop/ShopComponents.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/audio/AudioComponents.h"
#include "game/world/sceneobjects/SelectableComponents.h"

namespace game {

// Systems later in a frame see what earlier ones wrote; a one-frame component lives from its
// writer to its deletion row. Keep this order exactly.
const std::vector<PipelineRow>& SandboxPipelineRows() {
    // The local static is filled on the first call, once even if several threads arrive together.
    // A component written below its deletion row outlives the frame and goes when the next frame
    // reaches that row: a SelectRequest written during PlayerInputSystem is there for
    // SelectableSystem in the same frame, while one written during VehicleMountSystem waits for
    // the next. ObjectPlaceSystem stands above UnitObjectPlaceSystem, so a unit tagged IsPickUp
    // during the first starts to float in the second without a frame's delay. A SpawnSound added
    // during ObjectPlaceSystem likewise still exists when AudioSystem runs.
    static const std::vector<PipelineRow> rows = {
        SystemRow("GameInitSystem"),  // first, so every later Init sees the current map
        SystemRow("ContentNotificationSystem"),
        SystemRow("PlayerInitSystem"),
        SystemRow("SpawnPlayerSystem"),  // made with the game settings' PlayerConfig
        SystemRow("SpawnPlayerCameraSystem"),
        DeleteRow<WasPlayerSpawn>(),
        SystemRow("PlayerInputSystem"),
        SystemRow("BattleModeSystem"),
        DeleteRow<TryStartBattleMode>(),
        SystemRow("CollisionCollectorCheckSystem"),
        SystemRow("PlayerEquipWeaponSystem"),
        SystemRow("EquipWeaponSystem"),
        DeleteRow<AddWeapon>(),
        SystemRow("CharacterMovementSystem"),
        SystemRow("SwimmingSystem"),
        SystemRow("FPSCameraSystem"),
        SystemRow("ForceableSystem"),
        SystemRow("PlayerAimSystem"),
        SystemRow("PlayerProjectileTrajectorySystem"),
        SystemRow("PhysicConnectorWeaponSystem"),
        DeleteRow<DrawPhysicConnector>(),
        DeleteRow<PhysicConnectorShoot>(),
        SystemRow("ScalerWeaponSystem"),
        SystemRow("PlayerFinishAimShootSystem"),
        SystemRow("AutomaticShootableSystem"),
        SystemRow("PlayerViewRenderSystem"),
        SystemRow("ObjectSpawnSystem"),
        SystemRow("SpawnUnitsSystem"),
        DeleteRow<SpawnUnitData>(),
        DeleteRow<SpawnUnitObjectData>(),
        SystemRow("UnitBattleModeSystem"),
        SystemRow("UnitAttackTargetsSystem"),
        SystemRow("UnitCanAttackSystem"),
        SystemRow("UpdateUnitBrainsSystem"),
        SystemRow("UnitRagdollSystem"),
        DeleteRow<StopRagdollTag>(),
        SystemRow("StopRagdollSystem"),
        SystemRow("UpdateSmartRagdollSystem"),
        DeleteRow<LockExitRagdoll>(),
        SystemRow("WeaponAnimationEventSystem"),
        SystemRow("SpawnProjectileShootableSystem"),
        SystemRow("SpawnProjectileBattleModeSystem"),
        SystemRow("ProjectileMovementSystem"),
        SystemRow("PlayerStartMeleeAttackSystem"),
        SystemRow("EndMeleeAttackSystem"),
        SystemRow("SpawnPetsSystem"),
        SystemRow("DisablePickUpItemsByRewardSystem"),
        SystemRow("PickUpItemsRespawnSystem"),
        SystemRow("PickUpViewSystem"),
        SystemRow("PickUpCollisionSystem"),
        SystemRow("PickUpGiveRewardSystem"),
        DeleteRow<PickUpCollision>(),
        SystemRow("ActivationObstacleSystem"),
        SystemRow("PortalTeleportSystem"),
        SystemRow("ObjectPlaceSystem"),
        SystemRow("UnitObjectPlaceSystem"),
        SystemRow("VehicleControlSystem"),
        SystemRow("VehicleWeaponControlSystem"),
        SystemRow("ProjectileTrajectoryDrawerSystem"),
        DeleteRow<DrawProjectileTrajectory>(),
        SystemRow("SelectableSystem"),
        DeleteRow<SelectRequest>(),
        SystemRow("PortalCameraControlSystem"),
        SystemRow("CooldownSystem"),
        SystemRow("ForceRestartCooldownSystem"),
        DeleteRow<Ads::ForceRestartCooldown>(),
        // Every damage request of the frame reaches DamageSystem in that frame.
        SystemRow("ProjectileCollisionDamageSystem", "DamageSystems"),
        SystemRow("MeleeDamageSystem", "DamageSystems"),
        SystemRow("DamageObstacleSystem", "DamageSystems"),
        SystemRow("DamageZoneSystem", "DamageSystems"),
        SystemRow("PhysicDamageSystem", "DamageSystems"),
        SystemRow("DamageSystem", "DamageSystems"),
        SystemRow("LastDamageReasonSystem", "CheckDamageSystems"),
        SystemRow("DamageCollisionRagdollSystem", "CheckDamageSystems"),
        SystemRow("FlyDamageSystem", "CheckDamageSystems"),
        DeleteRow<DamageComponent>(),
        SystemRow("DestroyZoneSystem", "MakeGameObjectDestroySystems"),
        SystemRow("DestroySelfByCollisionSystem", "MakeGameObjectDestroySystems"),
        SystemRow("HealthLossCheckSystem", "MakeGameObjectDestroySystems"),
        SystemRow("BalloonSystem", "MakeGameObjectDestroySystems"),
        SystemRow("BlackHoleSystem", "MakeGameObjectDestroySystems"),
        SystemRow("MeatGrinderSystem", "MakeGameObjectDestroySystems"),
        SystemRow("LifeTimeComponentSystem", "MakeGameObjectDestroySystems"),
        SystemRow("DetonatorSystem", "MakeGameObjectDestroySystems"),
        SystemRow("HarpoonSystem", "MakeGameObjectDestroySystems"),
        DeleteRow<WasDamage>(),
        SystemRow("VehicleZoneCheckSystem"),
        SystemRow("VehicleMountSystem"),
        // Death consequences run after everything that marks entities for destruction.
        SystemRow("DieWithRagdollSystem", "CheckGameObjectDestroySystems"),
        SystemRow("DieDamageSystem", "CheckGameObjectDestroySystems"),
        SystemRow("DieSpawnObjectSystem", "CheckGameObjectDestroySystems"),
        SystemRow("UnitDieSystem", "CheckGameObjectDestroySystems"),
        SystemRow("PlayerDieSystem", "CheckGameObjectDestroySystems"),
        SystemRow("DieEffectSystem", "CheckGameObjectDestroySystems"),
        SystemRow("UpdateRespawnPlayerUISystem", "UISystems"),
        SystemRow("WeaponViewInfoPanelSystem", "UISystems"),
        SystemRow("WeaponsHudSystem", "UISystems"),
        SystemRow("HealthBarHudSystem", "UISystems"),
        SystemRow("RotateShopItemSystem", "UISystems"),
        DeleteRow<RotateShopItem>(),
        // Effects and sounds asked for anywhere earlier in the frame play here.
        SystemRow("SpawnEffectSystem", "SoundOrEffectSystems"),
        SystemRow("SoundActivatorSystem", "SoundOrEffectSystems"),
        SystemRow("VehicleSoundSystem", "SoundOrEffectSystems"),
        SystemRow("FootstepSystem", "SoundOrEffectSystems"),
        SystemRow("AudioSystem", "SoundOrEffectSystems"),
        DeleteRow<Audio::SpawnSound>(),
        DeleteRow<SpawnEffect>(),
        SystemRow("DestroyableRayFireSystem"),  // breaks objects before they are destroyed
        SystemRow("GameObjectDestroySystem"),
        DeleteRow<GameObjectDestroy>(),
        // Contact events live from the physics step that made them to here.
        DeleteRow<PhysicCollisionData>(),
        DeleteRow<PhysicTriggerData>(),
        DeleteRow<WeaponAttackAnimationEvent>(),
        DeleteRow<HarpoonShoot>(),
        DeleteRow<SpawnProjectile>(),
        DeleteRow<FinishAim>(),
        DestroyEventsRow({SingletonEvent<SpawnPlayerEvent>(), SingletonEvent<EquipWeaponEvent>()}),
    };
    // Each call returns the same vector, so a reference to it stays valid until static objects are
    // destroyed at exit, and const keeps callers from reordering it. A new system's row belongs
    // below the writers of what it reads and above the deletion rows of those components.
    // WasDamage, for instance, outlasts DamageComponent: the MakeGameObjectDestroySystems rows can
    // still read it, the CheckGameObjectDestroySystems rows cannot. GameObjectDestroy is deleted
    // just below GameObjectDestroySystem, because an earlier deletion would take the marks away
    // before that system runs. The rows of one group stand together, so a new member joins its
    // block.
    return rows;
}

}  // namespace game
