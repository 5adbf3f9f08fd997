/*
 * Enters the collision components and systems into their registries under fixed names; creating
 * and running them is left to whoever reads those registries.
 */
#include "game/characters/collisions/CollisionRegistration.h"

#include "engine/content/ComponentTypes.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"
#include "game/characters/collisions/CollisionMarkers.h"
#include "game/characters/collisions/DestroyZoneSystem.h"
#include "game/characters/collisions/PhysicDamageSystem.h"
#include "game/frame/ecs/SystemRegistry.h"

namespace game {

void RegisterCollisionTypes() {
    using engine::RegisterComponent;
    RegisterComponent<CollisionCollector, AEcsComponent>("CollisionCollector");
    RegisterComponent<IgnoreDestroyZone, AEcsComponent>("IgnoreDestroyZone");
    RegisterComponent<IgnoreFloorCollisionDamage, AEcsComponent>("IgnoreFloorCollisionDamage");
}

// The strings, not the class names, are what pipeline rows are matched by, so a changed string
// needs the same change in its row.
void RegisterCollisionSystems() {
    SystemRegistry::Register<CollisionCollectorCheckSystem>("CollisionCollectorCheckSystem");
    SystemRegistry::Register<DestroyZoneSystem>("DestroyZoneSystem");
    SystemRegistry::Register<PhysicDamageSystem>("PhysicDamageSystem");
}

}  // namespace game
