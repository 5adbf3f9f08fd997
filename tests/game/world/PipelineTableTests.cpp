// The built pipelines against the mode tables, row for row: names, kinds and the destroy-events
// types; and which rows still wait for their system.
#include "ModeTestSupport.h"
#include "game/world/modes/HideAndSeekPipeline.h"
#include "game/world/modes/SandboxPipeline.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// The tables as the game's design lists them: a system by name, "delete T", or the event bus's
// destroy-events step with the singleton types it clears.
const std::vector<std::string> kSandbox = {
    "GameInitSystem",
    "ContentNotificationSystem",
    "PlayerInitSystem",
    "SpawnPlayerSystem",
    "SpawnPlayerCameraSystem",
    "delete WasPlayerSpawn",
    "PlayerInputSystem",
    "BattleModeSystem",
    "delete TryStartBattleMode",
    "CollisionCollectorCheckSystem",
    "PlayerEquipWeaponSystem",
    "EquipWeaponSystem",
    "delete AddWeapon",
    "CharacterMovementSystem",
    "SwimmingSystem",
    "FPSCameraSystem",
    "ForceableSystem",
    "PlayerAimSystem",
    "PlayerProjectileTrajectorySystem",
    "PhysicConnectorWeaponSystem",
    "delete DrawPhysicConnector",
    "delete PhysicConnectorShoot",
    "ScalerWeaponSystem",
    "PlayerFinishAimShootSystem",
    "AutomaticShootableSystem",
    "PlayerViewRenderSystem",
    "ObjectSpawnSystem",
    "SpawnUnitsSystem",
    "delete SpawnUnitData",
    "delete SpawnUnitObjectData",
    "UnitBattleModeSystem",
    "UnitAttackTargetsSystem",
    "UnitCanAttackSystem",
    "UpdateUnitBrainsSystem",
    "UnitRagdollSystem",
    "delete StopRagdollTag",
    "StopRagdollSystem",
    "UpdateSmartRagdollSystem",
    "delete LockExitRagdoll",
    "WeaponAnimationEventSystem",
    "SpawnProjectileShootableSystem",
    "SpawnProjectileBattleModeSystem",
    "ProjectileMovementSystem",
    "PlayerStartMeleeAttackSystem",
    "EndMeleeAttackSystem",
    "SpawnPetsSystem",
    "DisablePickUpItemsByRewardSystem",
    "PickUpItemsRespawnSystem",
    "PickUpViewSystem",
    "PickUpCollisionSystem",
    "PickUpGiveRewardSystem",
    "delete PickUpCollision",
    "ActivationObstacleSystem",
    "PortalTeleportSystem",
    "ObjectPlaceSystem",
    "UnitObjectPlaceSystem",
    "VehicleControlSystem",
    "VehicleWeaponControlSystem",
    "ProjectileTrajectoryDrawerSystem",
    "delete DrawProjectileTrajectory",
    "SelectableSystem",
    "delete SelectRequest",
    "PortalCameraControlSystem",
    "CooldownSystem",
    "ForceRestartCooldownSystem",
    "delete ForceRestartCooldown",
    "ProjectileCollisionDamageSystem",
    "MeleeDamageSystem",
    "DamageObstacleSystem",
    "DamageZoneSystem",
    "PhysicDamageSystem",
    "DamageSystem",
    "LastDamageReasonSystem",
    "DamageCollisionRagdollSystem",
    "FlyDamageSystem",
    "delete DamageComponent",
    "DestroyZoneSystem",
    "DestroySelfByCollisionSystem",
    "HealthLossCheckSystem",
    "BalloonSystem",
    "BlackHoleSystem",
    "MeatGrinderSystem",
    "LifeTimeComponentSystem",
    "DetonatorSystem",
    "HarpoonSystem",
    "delete WasDamage",
    "VehicleZoneCheckSystem",
    "VehicleMountSystem",
    "DieWithRagdollSystem",
    "DieDamageSystem",
    "DieSpawnObjectSystem",
    "UnitDieSystem",
    "PlayerDieSystem",
    "DieEffectSystem",
    "UpdateRespawnPlayerUISystem",
    "WeaponViewInfoPanelSystem",
    "WeaponsHudSystem",
    "HealthBarHudSystem",
    "RotateShopItemSystem",
    "delete RotateShopItem",
    "SpawnEffectSystem",
    "SoundActivatorSystem",
    "VehicleSoundSystem",
    "FootstepSystem",
    "AudioSystem",
    "delete SpawnSound",
    "delete SpawnEffect",
    "DestroyableRayFireSystem",
    "GameObjectDestroySystem",
    "delete GameObjectDestroy",
    "delete PhysicCollisionData",
    "delete PhysicTriggerData",
    "delete WeaponAttackAnimationEvent",
    "delete HarpoonShoot",
    "delete SpawnProjectile",
    "delete FinishAim",
    "destroy-events SpawnPlayerEvent EquipWeaponEvent",
};
// Rows are compared as exact text and in order, so the order of the event names in the last row
// counts too. A row added here also needs the count in kModes raised.
const std::vector<std::string> kHideAndSeek = {
    "HideAndSeek_InitSystem",
    "PlayerInputSystem",
    "PlayerAutomaticStartMeleeAttackSystem",
    "PlayerInputLockSystem",
    "EnterRoomExitSystem",
    "HideAndSeek_ScenarioSystem",
    "SetNicknameSystem",
    "CharacterMovementSystem",
    "FPSCameraSystem",
    "PlayerCameraRaycastSystem",
    "ActivationRoomExitSystem",
    "PlayerAnimationSystem",
    "EquipWeaponSystem",
    "UnitRagdollSystem",
    "delete StopRagdollTag",
    "StopRagdollSystem",
    "UpdateSmartRagdollSystem",
    "delete LockExitRagdoll",
    "WeaponAnimationEventSystem",
    "PlayerStartMeleeAttackSystem",
    "EndMeleeAttackSystem",
    "TubePortalSystem",
    "PlayerInteractionObjectSystem",
    "InteractionObjectHudSystem",
    "SpawnUnitsSystem",
    "delete SpawnUnitObjectData",
    "SurvivorTargetSystem",
    "UnitAttackTargetsSystem",
    "UnitCanAttackSystem",
    "UpdateUnitBrainsSystem",
    "WaypointMarkerSystem",
    "DangerVignetteSystem",
    "HideAndSeekKeyViewSystem",
    "SpawnFootstepEffectSystem",
    "InteractionObjectOutlinesSystem",
    "MeleeDamageSystem",
    "DamageSystem",
    "delete DamageComponent",
    "HealthLossCheckSystem",
    "LifeTimeComponentSystem",
    "delete WasDamage",
    "TimerSystem",
    "PlayerDieWithRagdollSystem",
    "DieWithRagdollSystem",
    "DieEffectSystem",
    "SpawnEffectSystem",
    "SoundActivatorSystem",
    "FootstepSystem",
    "AudioSystem",
    "delete SpawnSound",
    "delete SpawnEffect",
    "GameObjectDestroySystem",
    "delete GameObjectDestroy",
    "delete PhysicCollisionData",
    "delete PhysicTriggerData",
    "delete WeaponAttackAnimationEvent",
    "destroy-events FinishInteractionObjectEvent EnterRoomExitEvent",
};
// The hide and seek table with its own init row in place of the first and seven rows left out:
// EnterRoomExitSystem, HideAndSeek_ScenarioSystem, SetNicknameSystem, ActivationRoomExitSystem,
// TubePortalSystem, SurvivorTargetSystem and HideAndSeekKeyViewSystem, so 57 - 7 = 50. The last
// row clears no EnterRoomExitEvent, as no row here raises it.
const std::vector<std::string> kKelto = {
    "Kelto_InitSystem",
    "PlayerInputSystem",
    "PlayerAutomaticStartMeleeAttackSystem",
    "PlayerInputLockSystem",
    "CharacterMovementSystem",
    "FPSCameraSystem",
    "PlayerCameraRaycastSystem",
    "PlayerAnimationSystem",
    "EquipWeaponSystem",
    "UnitRagdollSystem",
    "delete StopRagdollTag",
    "StopRagdollSystem",
    "UpdateSmartRagdollSystem",
    "delete LockExitRagdoll",
    "WeaponAnimationEventSystem",
    "PlayerStartMeleeAttackSystem",
    "EndMeleeAttackSystem",
    "PlayerInteractionObjectSystem",
    "InteractionObjectHudSystem",
    "SpawnUnitsSystem",
    "delete SpawnUnitObjectData",
    "UnitAttackTargetsSystem",
    "UnitCanAttackSystem",
    "UpdateUnitBrainsSystem",
    "WaypointMarkerSystem",
    "DangerVignetteSystem",
    "SpawnFootstepEffectSystem",
    "InteractionObjectOutlinesSystem",
    "MeleeDamageSystem",
    "DamageSystem",
    "delete DamageComponent",
    "HealthLossCheckSystem",
    "LifeTimeComponentSystem",
    "delete WasDamage",
    "TimerSystem",
    "PlayerDieWithRagdollSystem",
    "DieWithRagdollSystem",
    "DieEffectSystem",
    "SpawnEffectSystem",
    "SoundActivatorSystem",
    "FootstepSystem",
    "AudioSystem",
    "delete SpawnSound",
    "delete SpawnEffect",
    "GameObjectDestroySystem",
    "delete GameObjectDestroy",
    "delete PhysicCollisionData",
    "delete PhysicTriggerData",
    "delete WeaponAttackAnimationEvent",
    "destroy-events FinishInteractionObjectEvent",
};

// Turns a built row into the spelling of the tables above, so that one comparison of string lists
// covers name, kind, event types and order. Whether the row is pending does not show in the text
// and is checked separately.
std::string Render(const BuiltPipelineRow& row) {
    switch (row.Kind) {
        case PipelineRowKind::System:
            return row.Name;
        case PipelineRowKind::Delete:
            return "delete " + row.Name;
        // The row's own name is left out; the events follow in their recorded order.
        // SpawnPlayerEvent and EquipWeaponEvent give "destroy-events SpawnPlayerEvent
        // EquipWeaponEvent", the last sandbox row.
        case PipelineRowKind::DestroyEvents: {
            std::string text = "destroy-events";
            for (const std::string& event : row.Events) text += " " + event;
            return text;
        }
    }
    // Reached only by a kind outside the three cases. No table contains "?", so such a row fails
    // the comparison instead of passing unnoticed.
    return "?";
}

struct ModeCase {
    const char* Scene;
    // Points at one of the tables above, so copying a case into the gtest parameters does not copy
    // the table.
    const std::vector<std::string>* Expected;
    // Written by hand rather than taken from Expected, so a row dropped from both the table and
    // the pipeline still fails the test.
    size_t Rows;
};

const ModeCase kModes[] = {
    {kSandboxScene, &kSandbox, 117},
    {kHideAndSeekScene, &kHideAndSeek, 57},
    {kKeltoScene, &kKelto, 50},
};

class PipelineTables : public ModeTest {
protected:
    // The entry of the booted scene with its built rows and its update set.
    std::pair<const BuiltPipeline*, EcsSystems*> BootMode(const char* scene) {
        // The entry is looked up by each mode's concrete type in turn, and the first one found
        // supplies both pointers. They point into that entry, so they must not be used after its
        // scene is gone.
        Loop->Boot(scene);
        if (auto* game = Object::FindObjectOfType<SandboxGame>())
            return {&game->Pipeline(), game->UpdateSystems()};
        if (auto* game = Object::FindObjectOfType<HideAndSeekGame>())
            return {&game->Pipeline(), game->UpdateSystems()};
        if (auto* game = Object::FindObjectOfType<Kelto_Game>())
            return {&game->Pipeline(), game->UpdateSystems()};
        // No known entry in the scene. Both pointers are null together here, so callers assert on
        // the pipeline alone before touching either.
        return {nullptr, nullptr};
    }
};

class ModePipeline : public PipelineTables, public ::testing::WithParamInterface<ModeCase> {};

// The scene name becomes the suffix of the test name, so it must be unique among the cases and
// contain only characters gtest accepts there.
std::string CaseName(const ::testing::TestParamInfo<ModeCase>& info) {
    return info.param.Scene;
}

}  // namespace

// Each TEST_P of ModePipeline runs once per entry of kModes; a mode added there gets all of these
// checks, but BootMode must also know its entry type.
INSTANTIATE_TEST_SUITE_P(Modes, ModePipeline, ::testing::ValuesIn(kModes), CaseName);

TEST_P(ModePipeline, IsItsTableRowForRow) {
    const ModeCase& mode = GetParam();
    {
        auto [pipeline, systems] = BootMode(mode.Scene);
        ASSERT_NE(pipeline, nullptr);
        std::vector<std::string> rendered;
        for (const BuiltPipelineRow& row : pipeline->Rows()) rendered.push_back(Render(row));
        // A separate, non-fatal check, so a failure states the two row counts plainly before the
        // full lists are compared.
        EXPECT_EQ(rendered.size(), mode.Rows);
        EXPECT_EQ(rendered, *mode.Expected);

        // The record is the set itself: one system per row, in the same order, and nothing else.
        const std::vector<IEcsSystem*>& all = systems->GetAllSystems();
        // Fatal, because the loop below uses one index for both lists and would read past the
        // shorter one.
        ASSERT_EQ(all.size(), pipeline->Rows().size());
        for (size_t i = 0; i < all.size(); ++i) {
            const BuiltPipelineRow& row = pipeline->Rows()[i];
            // Compares addresses, not names: the record must point at the very object that the
            // update set runs at this position.
            EXPECT_EQ(all[i], row.System) << "row " << i + 1;
            auto* pending = dynamic_cast<PendingSystem*>(row.System);
            // The real type of the system and the recorded flag must agree in both directions: a
            // placeholder not marked pending fails, and so does a real system marked as pending.
            EXPECT_EQ(pending != nullptr, row.Pending) << "row " << i + 1;
            if (pending) {
                // A placeholder carries the name of the row it stands for, so the two must not
                // drift apart.
                EXPECT_EQ(pending->Name(), row.Name);
            }
            if (row.Kind == PipelineRowKind::DestroyEvents) {
                auto* step = dynamic_cast<EcsDestroyEventsSystem*>(row.System);
                // Fatal, since the step is dereferenced on the next line.
                ASSERT_NE(step, nullptr);
                // Compares only how many types the step clears: two in the sandbox and in hide and
                // seek, one in Kelto. The names come from the record and are checked by the table
                // comparison above.
                EXPECT_EQ(step->GetTypesCount(), row.Events.size());
            }
        }
    }
}

TEST_F(PipelineTables, KeltoIsTheOutlineWithoutTheScenarioRows) {
    // Every outline row keeps its place in each mode that has it, and nothing else is in either.
    std::vector<std::string> hideAndSeek, kelto;
    // One outline describes both modes. A step of 0 means that the mode lacks the row, so a single
    // pass splits the outline into two lists that keep its order.
    for (const ModeOutlineRow& row : HideAndSeekOutline()) {
        if (row.HideAndSeekStep != 0) hideAndSeek.push_back(row.Row.Name);
        if (row.KeltoStep != 0) kelto.push_back(row.Row.Name);
    }
    // Hide and seek is compared by length only in this test; its order is covered by the
    // row-for-row test on the booted scene.
    ASSERT_EQ(hideAndSeek.size(), HideAndSeekPipelineRows().size());
    // Must hold before the loop, which indexes the outline's list and the Kelto rows together.
    ASSERT_EQ(kelto.size(), KeltoPipelineRows().size());
    for (size_t i = 0; i < kelto.size(); ++i) EXPECT_EQ(KeltoPipelineRows()[i].Name, kelto[i]);
    for (const PipelineRow& row : KeltoPipelineRows()) {
        EXPECT_NE(row.Name, "HideAndSeek_InitSystem");
        EXPECT_NE(row.Name, "HideAndSeek_ScenarioSystem");
    }
}

TEST_F(PipelineTables, EveryRegisteredSystemHasARowAndIsBuiltThere) {
    // Names of system rows from all three tables, each kept once however many modes share it.
    // Delete and destroy-events rows are skipped because their names are not those of registered
    // systems.
    std::set<std::string> rowNames;
    for (const auto* table : {&SandboxPipelineRows(), &HideAndSeekPipelineRows(), &KeltoPipelineRows()})
        for (const PipelineRow& row : *table)
            if (row.Kind == PipelineRowKind::System) rowNames.insert(row.Name);
    const std::vector<std::string> registered = SystemRegistry::Names();
    // These names are spelled out because the last loop checks only what is registered: with an
    // empty registry it would pass without looking at anything.
    for (const char* builtNow :
         {"GameInitSystem", "HideAndSeek_InitSystem", "Kelto_InitSystem", "GameObjectDestroySystem",
          "TimerSystem", "PlayerInitSystem", "SpawnPlayerSystem", "SpawnPlayerCameraSystem",
          "PlayerInputSystem", "PlayerInputLockSystem", "CharacterMovementSystem", "LifeTimeComponentSystem",
          "FootstepSystem", "SpawnFootstepEffectSystem", "FPSCameraSystem", "PlayerViewRenderSystem",
          "PlayerAnimationSystem"})
        EXPECT_TRUE(SystemRegistry::Contains(builtNow)) << builtNow;
    // The opposite direction: a system that is registered but listed in no table would never be
    // built into a pipeline, and is named here.
    for (const std::string& name : registered)
        EXPECT_TRUE(rowNames.count(name)) << name << " is in no pipeline";
}

TEST_P(ModePipeline, PendingRowsAreTheSystemRowsWithoutARegisteredSystem) {
    const ModeCase& mode = GetParam();
    {
        auto [pipeline, systems] = BootMode(mode.Scene);
        ASSERT_NE(pipeline, nullptr);
        // Worked out from the row kinds and the registry, without reading the rows' Pending flags,
        // so it is an independent check on what the pipeline reports.
        std::vector<std::string> expected;
        for (const BuiltPipelineRow& row : pipeline->Rows())
            if (row.Kind == PipelineRowKind::System && !SystemRegistry::Contains(row.Name))
                expected.push_back(row.Name);
        // Compared as lists, so the pending names must come in row order, and a name pending in
        // two rows must appear twice.
        EXPECT_EQ(pipeline->PendingNames(), expected) << mode.Scene;
        EXPECT_EQ(pipeline->PendingCount(), static_cast<int>(expected.size()));

        // Progress you can read in the test log.
        std::cout << mode.Scene << ": " << pipeline->PendingCount() << " of " << pipeline->Rows().size()
                  << " rows pending:";
        for (const std::string& name : pipeline->PendingNames()) std::cout << " " << name;
        std::cout << "\n";
    }
}

TEST_F(PipelineTables, PendingRowCountsInTheStartLine) {
    // Must be created before the boot, because the start line is logged while the scene starts.
    LogCapture capture;
    auto [pipeline, systems] = BootMode(kKeltoScene);
    ASSERT_NE(pipeline, nullptr);
    // The 50 is fixed text and has to follow the Kelto table; the pending part is read from the
    // pipeline. With nothing pending the line reads "Kelto_Game pipeline: 50 rows, 0 pending".
    EXPECT_TRUE(capture.Has(LogLevel::Info, "Kelto_Game pipeline: 50 rows, " +
                                                std::to_string(pipeline->PendingCount()) + " pending"));
}

// Every row of the three pipelines has its system.
TEST_P(ModePipeline, NoRowIsPending) {
    const ModeCase& mode = GetParam();
    {
        auto [pipeline, systems] = BootMode(mode.Scene);
        ASSERT_NE(pipeline, nullptr);
        // Comparing with an empty list rather than a count of 0 makes a failure print the names
        // still pending. A new system row therefore has to arrive together with its registered
        // system, or this fails for each mode that lists it.
        EXPECT_EQ(pipeline->PendingNames(), std::vector<std::string>{}) << mode.Scene;
    }
}
