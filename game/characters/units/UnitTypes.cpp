/*
 * Ties the AI units' classes to the string names the rest of the game finds them by. It has two
 * separate halves: one hands component and data types to the engine's type registration, the other
 * hands system classes to SystemRegistry. Neither half creates a component or runs a system. Order
 * matters in the first half, where a base goes in before the types that name it.
 */
#include "game/characters/units/UnitTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/characters/ai/AMoveAgent.h"
#include "game/characters/ai/Behaviour.h"
#include "game/characters/ai/BehaviourTypes.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/characters/spider/AttackTentacle.h"
#include "game/characters/spider/Foot.h"
#include "game/characters/spider/Spider.h"
#include "game/characters/spider/Tentacle.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/BattleModeSystems.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/units/TransformRotator.h"
#include "game/characters/units/UnitAnimationEventHandler.h"
#include "game/characters/units/UnitAttackBeacon.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/units/UnitPhysics.h"
#include "game/characters/units/UnitTargetSystems.h"
#include "game/characters/units/UnitView.h"
#include "game/characters/unitspawn/SpawnPetsSystem.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/ecs/SystemRegistry.h"

namespace game {

void RegisterUnitTypes() {
    using engine::RegisterComponent;
    // The second template argument declares the base, as UnitObject derives from AEcsComponent. A
    // line without one, such as UnitView's, is for a class that sits directly on the engine's
    // component.
    RegisterComponent<Targetable, AEcsComponent>("Targetable");
    RegisterComponent<UnitObject, AEcsComponent>("UnitObject");
    RegisterComponent<UnitPhysics>("UnitPhysics");
    RegisterComponent<UnitAttackBeacon>("UnitAttackBeacon");
    RegisterComponent<UnitView>("UnitView");
    RegisterComponent<UnitAnimationEventHandler>("UnitAnimationEventHandler");
    RegisterComponent<TransformRotator>("TransformRotator");
    RegisterComponent<AMoveAgent>("AMoveAgent");
    RegisterComponent<SmartRagdoll, AEcsComponent>("SmartRagdoll");
    // The behaviour kinds register under it.
    ENGINE_REGISTER_ROOT(BehaviourData);
    RegisterBehaviourTypes();
    // The limbs first: the spider's fields lead to them.
    RegisterComponent<Tentacle>("Tentacle");
    // Foot and AttackTentacle both name Tentacle as their base, so a new kind of limb also belongs
    // below Tentacle's line.
    RegisterComponent<Foot, Tentacle>("Foot");
    RegisterComponent<AttackTentacle, Tentacle>("AttackTentacle");
    RegisterComponent<Spider>("Spider");
    // Entity components with fields worth reading in dumps.
    ENGINE_REGISTER_ROOT(AttackTarget);
    ENGINE_REGISTER_ROOT(ReplaceTargetSide);
}

// The strings are keys that must equal the pipeline rows' names. Renaming a class leaves its
// string alone unless the row changes with it.
void RegisterUnitSystems() {
    SystemRegistry::Register<BattleModeSystem>("BattleModeSystem");
    SystemRegistry::Register<SpawnUnitsSystem>("SpawnUnitsSystem");
    SystemRegistry::Register<SpawnPetsSystem>("SpawnPetsSystem");
    SystemRegistry::Register<UnitBattleModeSystem>("UnitBattleModeSystem");
    // This system chooses the AttackTarget that UnitCanAttackSystem then judges for life and
    // distance.
    SystemRegistry::Register<UnitAttackTargetsSystem>("UnitAttackTargetsSystem");
    SystemRegistry::Register<UnitCanAttackSystem>("UnitCanAttackSystem");
    SystemRegistry::Register<UpdateUnitBrainsSystem>("UpdateUnitBrainsSystem");
    SystemRegistry::Register<UnitRagdollSystem>("UnitRagdollSystem");
    SystemRegistry::Register<UnitDieSystem>("UnitDieSystem");
    SystemRegistry::Register<SpawnProjectileBattleModeSystem>("SpawnProjectileBattleModeSystem");
}

}  // namespace game
