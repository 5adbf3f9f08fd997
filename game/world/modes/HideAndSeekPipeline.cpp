/*
 * Holds one ordered table for two modes and derives each mode's row list from it. Every outline
 * entry carries a step number per mode, and RowsOfMode keeps the entries whose number for the
 * chosen mode is not 0, checking the numbering as it goes. The two public row getters cache their
 * list on first use, and BuildPipeline later turns such a list into systems. Table order is the
 * order in which the systems are added, so moving an entry changes both modes unless one of its
 * steps is 0.
 */
#include "game/world/modes/HideAndSeekPipeline.h"

#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/unitspawn/UnitSpawnComponents.h"
#include "game/combat/shooting/ShootingComponents.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/services/audio/AudioComponents.h"
#include "game/world/hideandseek/RoomExitEvents.h"
#include "game/world/interaction/InteractionEvents.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

// A step of 0 leaves the row out of that mode, which is how the Kelto initialisation row, with
// steps 0 and 1, stays out of hide-and-seek.
ModeOutlineRow Both(int hideAndSeek, int kelto, PipelineRow row) {
    return {hideAndSeek, kelto, std::move(row), {}};
}
ModeOutlineRow HideAndSeekOnly(int step, PipelineRow row) {
    return {step, 0, std::move(row), {}};
}

// Keeps the outline's rows of one mode; the step numbers must count 1, 2, 3... in outline order.
std::vector<PipelineRow> RowsOfMode(int ModeOutlineRow::*step, bool hideAndSeek) {
    // The step argument is a pointer to member, so one loop can read either HideAndSeekStep or
    // KeltoStep from each entry.
    std::vector<PipelineRow> rows;
    for (const ModeOutlineRow& outline : HideAndSeekOutline()) {
        if (outline.*step == 0) continue;
        // The next step must be one more than the number of rows kept so far, which catches gaps,
        // repeats and swapped entries. In Kelto, four rows are kept before
        // CharacterMovementSystem, so its step must be 5; a 6 there would throw and name the row.
        if (outline.*step != static_cast<int>(rows.size()) + 1)
            throw std::logic_error("Mode outline: step " + std::to_string(outline.*step) + " of " +
                                   outline.Row.Name + " is out of order");
        // Works on a copy, because the outline is shared by both modes: events appended to the
        // original would also show up in the Kelto list.
        PipelineRow row = outline.Row;
        // For the last row this gives FinishInteractionObjectEvent followed by EnterRoomExitEvent
        // in hide-and-seek, while Kelto clears only the first.
        if (hideAndSeek)
            row.Events.insert(row.Events.end(), outline.HideAndSeekOnlyEvents.begin(),
                              outline.HideAndSeekOnlyEvents.end());
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Input comes first, then (hide-and-seek) the scenario before movement so that a stage change
// takes effect in the same frame; timers run after the health-loss check and before the death
// consequences.
const std::vector<ModeOutlineRow>& HideAndSeekOutline() {
    // A new row shifts the numbers of all later steps in each mode that has it. Delete rows must
    // stay behind the systems that read the component: PhysicTriggerData goes at step 55, long
    // after PlayerInteractionObjectSystem at step 23 has used the frame's trigger data. Moved
    // ahead of that system, the deletion would leave it nothing to read.
    static const std::vector<ModeOutlineRow> outline = {
        HideAndSeekOnly(1, SystemRow("HideAndSeek_InitSystem")),
        Both(0, 1, SystemRow("Kelto_InitSystem")),
        Both(2, 2, SystemRow("PlayerInputSystem", "InputSystems")),
        Both(3, 3, SystemRow("PlayerAutomaticStartMeleeAttackSystem", "InputSystems")),
        Both(4, 4, SystemRow("PlayerInputLockSystem", "InputSystems")),
        HideAndSeekOnly(5, SystemRow("EnterRoomExitSystem")),
        HideAndSeekOnly(6, SystemRow("HideAndSeek_ScenarioSystem")),
        HideAndSeekOnly(7, SystemRow("SetNicknameSystem")),
        Both(8, 5, SystemRow("CharacterMovementSystem")),
        Both(9, 6, SystemRow("FPSCameraSystem")),
        Both(10, 7, SystemRow("PlayerCameraRaycastSystem")),
        HideAndSeekOnly(11, SystemRow("ActivationRoomExitSystem")),
        Both(12, 8, SystemRow("PlayerAnimationSystem")),
        Both(13, 9, SystemRow("EquipWeaponSystem")),
        Both(14, 10, SystemRow("UnitRagdollSystem")),
        Both(15, 11, DeleteRow<StopRagdollTag>()),
        Both(16, 12, SystemRow("StopRagdollSystem")),
        Both(17, 13, SystemRow("UpdateSmartRagdollSystem")),
        Both(18, 14, DeleteRow<LockExitRagdoll>()),
        Both(19, 15, SystemRow("WeaponAnimationEventSystem")),
        Both(20, 16, SystemRow("PlayerStartMeleeAttackSystem")),
        Both(21, 17, SystemRow("EndMeleeAttackSystem")),
        HideAndSeekOnly(22, SystemRow("TubePortalSystem")),
        Both(23, 18, SystemRow("PlayerInteractionObjectSystem")),
        Both(24, 19, SystemRow("InteractionObjectHudSystem")),
        Both(25, 20, SystemRow("SpawnUnitsSystem")),
        Both(26, 21, DeleteRow<SpawnUnitObjectData>()),
        HideAndSeekOnly(27, SystemRow("SurvivorTargetSystem")),
        Both(28, 22, SystemRow("UnitAttackTargetsSystem")),
        Both(29, 23, SystemRow("UnitCanAttackSystem")),
        Both(30, 24, SystemRow("UpdateUnitBrainsSystem")),
        Both(31, 25, SystemRow("WaypointMarkerSystem")),
        Both(32, 26, SystemRow("DangerVignetteSystem")),
        HideAndSeekOnly(33, SystemRow("HideAndSeekKeyViewSystem")),
        Both(34, 27, SystemRow("SpawnFootstepEffectSystem")),
        Both(35, 28, SystemRow("InteractionObjectOutlinesSystem")),
        Both(36, 29, SystemRow("MeleeDamageSystem", "DamageSystems")),
        Both(37, 30, SystemRow("DamageSystem", "DamageSystems")),
        Both(38, 31, DeleteRow<DamageComponent>()),
        Both(39, 32, SystemRow("HealthLossCheckSystem", "MakeGameObjectDestroySystems")),
        Both(40, 33, SystemRow("LifeTimeComponentSystem", "MakeGameObjectDestroySystems")),
        Both(41, 34, DeleteRow<WasDamage>()),
        Both(42, 35, SystemRow("TimerSystem")),
        Both(43, 36, SystemRow("PlayerDieWithRagdollSystem", "CheckGameObjectDestroySystems")),
        Both(44, 37, SystemRow("DieWithRagdollSystem", "CheckGameObjectDestroySystems")),
        Both(45, 38, SystemRow("DieEffectSystem", "CheckGameObjectDestroySystems")),
        Both(46, 39, SystemRow("SpawnEffectSystem", "SoundOrEffectSystems")),
        Both(47, 40, SystemRow("SoundActivatorSystem", "SoundOrEffectSystems")),
        Both(48, 41, SystemRow("FootstepSystem", "SoundOrEffectSystems")),
        Both(49, 42, SystemRow("AudioSystem", "SoundOrEffectSystems")),
        Both(50, 43, DeleteRow<Audio::SpawnSound>()),
        Both(51, 44, DeleteRow<SpawnEffect>()),
        Both(52, 45, SystemRow("GameObjectDestroySystem")),
        Both(53, 46, DeleteRow<GameObjectDestroy>()),
        Both(54, 47, DeleteRow<PhysicCollisionData>()),
        Both(55, 48, DeleteRow<PhysicTriggerData>()),
        Both(56, 49, DeleteRow<WeaponAttackAnimationEvent>()),
        {57,
         50,
         DestroyEventsRow({SingletonEvent<FinishInteractionObjectEvent>()}),
         {SingletonEvent<EnterRoomExitEvent>()}},
    };
    return outline;
}

// The list is built on the first call. If the numbering check throws, the static stays
// uninitialised and the next call tries again.
const std::vector<PipelineRow>& HideAndSeekPipelineRows() {
    static const std::vector<PipelineRow> rows = RowsOfMode(&ModeOutlineRow::HideAndSeekStep, true);
    return rows;
}

// Passes false, so events marked for hide-and-seek are left out of the destroy-events row.
const std::vector<PipelineRow>& KeltoPipelineRows() {
    static const std::vector<PipelineRow> rows = RowsOfMode(&ModeOutlineRow::KeltoStep, false);
    return rows;
}

}  // namespace game
