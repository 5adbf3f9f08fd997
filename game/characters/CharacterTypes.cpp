/*
 * Registers the character components in two ways: scene components with a base type and a name
 * string, and entity components by type alone. Collisions, swimming, units, move agents and death
 * add their own types through separate functions called in between.
 */
#include "game/characters/CharacterTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/characters/ai/MoveAgentTypes.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/collisions/CollisionRegistration.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/death/DeathRegistration.h"
#include "game/characters/death/SpawnEffect.h"
#include "game/characters/footsteps/FootstepComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/characters/movement/CharacterMovementSensor.h"
#include "game/characters/player/Player.h"
#include "game/characters/swimming/SwimmingRegistration.h"
#include "game/characters/units/Pet.h"
#include "game/characters/units/Unit.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/UnitTypes.h"
#include "game/characters/unitspawn/UnitSpawnComponents.h"

namespace game {

void RegisterCharacterTypes() {
    using engine::RegisterComponent;
    // The second type argument is the base class. Most here derive from AEcsComponent; a component
    // that does not must name its real base, as the movement sensor and the footstep effect do
    // with engine::Component.
    RegisterComponent<Player, AEcsComponent>("Player");
    RegisterComponent<Health, AEcsComponent>("Health");
    RegisterComponent<Pet, AEcsComponent>("Pet");
    RegisterComponent<FPSCameraHolder, AEcsComponent>("FPSCameraHolder");
    RegisterComponent<CharacterMovement, AEcsComponent>("CharacterMovement");
    RegisterComponent<CharacterMovementSensor, engine::Component>("CharacterMovementSensor");
    RegisterComponent<FootstepComponent, AEcsComponent>("FootstepComponent");
    RegisterComponent<SpawnFootstepEffect, AEcsComponent>("SpawnFootstepEffect");
    // Not the same type as SpawnFootstepEffect above: this one is a plain engine component, that
    // one an AEcsComponent.
    RegisterComponent<FootstepEffect, engine::Component>("FootstepEffect");
    RegisterCollisionTypes();
    RegisterSwimmingTypes();
    RegisterUnitTypes();
    RegisterMoveAgentTypes();
    RegisterDeathTypes();
    // Entity components with fields worth reading in dumps.
    ENGINE_REGISTER_ROOT(Unit);
    // These rows take only the type, with no base and no name string, unlike the component rows
    // above. A new entity component whose fields should show in dumps gets a row here.
    ENGINE_REGISTER_ROOT(ControlledByAIBrain);
    ENGINE_REGISTER_ROOT(DamageComponent);
    ENGINE_REGISTER_ROOT(LastDamageReason);
    ENGINE_REGISTER_ROOT(SpawnEffect);
    ENGINE_REGISTER_ROOT(PhysicTriggerData);
    ENGINE_REGISTER_ROOT(PhysicCollisionData);
    ENGINE_REGISTER_ROOT(LockInput);
    ENGINE_REGISTER_ROOT(PlayerInputData);
    ENGINE_REGISTER_ROOT(SpawnUnitObjectData);
    ENGINE_REGISTER_ROOT(SpawnUnitData);
}

}  // namespace game
