/*
 * Enters component types into the engine's type registry and systems into SystemRegistry, each
 * under a string name. The two functions are separate and neither calls the other, so a new hazard
 * with its own component and system needs a line in both.
 */
#include "game/world/hazards/HazardTypes.h"

#include "engine/content/ComponentTypes.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/world/hazards/ActivationObstacleSystem.h"
#include "game/world/hazards/DamageObstacleSystem.h"
#include "game/world/hazards/DamageZoneSystem.h"
#include "game/world/hazards/DestroySelfByCollisionSystem.h"
#include "game/world/hazards/MeatGrinderSystem.h"
#include "game/world/sceneobjects/MovingPlatform.h"
#include "game/world/sceneobjects/ObjectSpawnSystem.h"
#include "game/world/sceneobjects/SelectableSystem.h"
#include "game/world/sceneobjects/SoundActivatorSystem.h"

namespace game {

void RegisterHazardTypes() {
    using engine::RegisterComponent;
    // AEcsComponent is passed as the base because MeatGrinder derives from it and gets its entity
    // set-up through InitEcs.
    RegisterComponent<MeatGrinder, AEcsComponent>("MeatGrinder");
    // A plain marker deriving directly from engine::Component, so no base is named; if it moved
    // under AEcsComponent, this line would have to change with it.
    RegisterComponent<IgnoreMeatGrinder>("IgnoreMeatGrinder");
    RegisterComponent<DamageObstacle, AEcsComponent>("DamageObstacle");
    RegisterComponent<DamageObstacleCollider>("DamageObstacleCollider");
    RegisterComponent<ActivationObstacleTrigger>("ActivationObstacleTrigger");
    RegisterComponent<DamageZone, AEcsComponent>("DamageZone");
    RegisterComponent<DamageZoneTrigger>("DamageZoneTrigger");
    RegisterComponent<DestroySelfByCollision, AEcsComponent>("DestroySelfByCollision");
    // Bare until the harpoon lands; the self-destroy check already tells its hooks apart.
    RegisterComponent<MovingPlatform>("MovingPlatform");
    RegisterComponent<TriggerArea>("TriggerArea");
    RegisterComponent<ObjectSpawner, AEcsComponent>("ObjectSpawner");
    RegisterComponent<SoundActivator, AEcsComponent>("SoundActivator");
    // The UI already owns the name "Selectable" in the one type registry.
    RegisterComponent<Selectable, AEcsComponent>("SelectableObject");
}

void RegisterHazardSystems() {
    SystemRegistry::Register<MeatGrinderSystem>("MeatGrinderSystem");
    SystemRegistry::Register<ActivationObstacleSystem>("ActivationObstacleSystem");
    // Reads nothing that ActivationObstacleSystem writes, though both work on DamageObstacle, so
    // neither depends on the other having run first.
    SystemRegistry::Register<DamageObstacleSystem>("DamageObstacleSystem");
    // Shares the trigger events with ActivationObstacleSystem, but each looks for its own
    // component on the collider and keeps its own lists.
    SystemRegistry::Register<DamageZoneSystem>("DamageZoneSystem");
    SystemRegistry::Register<DestroySelfByCollisionSystem>("DestroySelfByCollisionSystem");
    SystemRegistry::Register<ObjectSpawnSystem>("ObjectSpawnSystem");
    SystemRegistry::Register<SoundActivatorSystem>("SoundActivatorSystem");
    SystemRegistry::Register<SelectableSystem>("SelectableSystem");
}

}  // namespace game
