/*
 * Hands the death and ragdoll classes to two registries, each under a string equal to its class
 * name. Scene components go to the engine's component registry together with the base class they
 * are registered under, and per-frame systems go to SystemRegistry. The two functions share no
 * state here, and neither calls the other.
 */
#include "game/characters/death/DeathRegistration.h"

#include "engine/content/ComponentTypes.h"
#include "game/characters/death/DamageCollisionRagdollSystem.h"
#include "game/characters/death/DeathComponents.h"
#include "game/characters/death/Destroyable.h"
#include "game/characters/death/DestroyableRayFireSystem.h"
#include "game/characters/death/DieDamageSystem.h"
#include "game/characters/death/DieEffectSystem.h"
#include "game/characters/death/DieSpawnObjectSystem.h"
#include "game/characters/death/FlyDamageSystem.h"
#include "game/characters/death/SpawnEffectSystem.h"
#include "game/characters/ragdoll/RagdollHolder.h"
#include "game/characters/ragdoll/RagdollSystems.h"
#include "game/characters/ragdoll/RemoveRagdoll.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/frame/ecs/SystemRegistry.h"

namespace game {

// A new scene component of this feature needs a line here. The second template argument is the
// base it is registered under, so it has to match the class declaration.
void RegisterDeathTypes() {
    using engine::RegisterComponent;
    RegisterComponent<DieDamageComponent, AEcsComponent>("DieDamageComponent");
    RegisterComponent<DieEffectComponent, AEcsComponent>("DieEffectComponent");
    RegisterComponent<DieSpawnObjectComponent, AEcsComponent>("DieSpawnObjectComponent");
    RegisterComponent<Destroyable, AEcsComponent>("Destroyable");
    // These two are registered straight under engine::Component, while the other types here go
    // under AEcsComponent, the base whose InitEcs ties a component to an entity.
    RegisterComponent<RagdollHolder, engine::Component>("RagdollHolder");
    RegisterComponent<RemoveRagdoll, engine::Component>("RemoveRagdoll");
    RegisterComponent<DieWithRagdoll, AEcsComponent>("DieWithRagdoll");
}

// The template argument picks the class and the string is its key, so renaming a class means
// changing both.
void RegisterDeathSystems() {
    SystemRegistry::Register<DamageCollisionRagdollSystem>("DamageCollisionRagdollSystem");
    SystemRegistry::Register<FlyDamageSystem>("FlyDamageSystem");
    SystemRegistry::Register<DieDamageSystem>("DieDamageSystem");
    SystemRegistry::Register<DieSpawnObjectSystem>("DieSpawnObjectSystem");
    SystemRegistry::Register<DieEffectSystem>("DieEffectSystem");
    SystemRegistry::Register<SpawnEffectSystem>("SpawnEffectSystem");
    SystemRegistry::Register<DestroyableRayFireSystem>("DestroyableRayFireSystem");
    SystemRegistry::Register<UpdateSmartRagdollSystem>("UpdateSmartRagdollSystem");
    SystemRegistry::Register<StopRagdollSystem>("StopRagdollSystem");
    SystemRegistry::Register<DieWithRagdollSystem>("DieWithRagdollSystem");
    SystemRegistry::Register<PlayerDieWithRagdollSystem>("PlayerDieWithRagdollSystem");
}

}  // namespace game
