/*
 * Binds the name of each character system to the way it is made. Most need only their class and a
 * name, one needs a factory because its constructor takes a configuration, and collisions,
 * swimming, units and death register theirs through functions of their own.
 */
#include "game/characters/CharacterSystems.h"

#include "game/characters/camera/FPSCameraSystem.h"
#include "game/characters/camera/PlayerAnimationSystem.h"
#include "game/characters/camera/PlayerViewRenderSystem.h"
#include "game/characters/collisions/CollisionRegistration.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/damage/LastDamageReasonSystem.h"
#include "game/characters/damage/PlayerDieSystem.h"
#include "game/characters/death/DeathRegistration.h"
#include "game/characters/footsteps/FootstepSystem.h"
#include "game/characters/footsteps/SpawnFootstepEffectSystem.h"
#include "game/characters/input/PlayerInputLockSystem.h"
#include "game/characters/input/PlayerInputSystem.h"
#include "game/characters/movement/CharacterMovementSystem.h"
#include "game/characters/playerspawn/PlayerSpawnSystems.h"
#include "game/characters/swimming/SwimmingRegistration.h"
#include "game/characters/units/UnitTypes.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/frame/settings/AssetsManager.h"

namespace game {

void RegisterCharacterSystems() {
    // The string is what a pipeline row refers to, so renaming a system here means changing its
    // row as well.
    SystemRegistry::Register<PlayerInitSystem>("PlayerInitSystem");
    SystemRegistry::Register(
        "SpawnPlayerSystem", [](engine::EcsSystems&) -> std::unique_ptr<engine::IEcsSystem> {
            // The player configuration is a constructor argument, which the plain form above has
            // no place for. It is read when the factory runs, not at registration, so the settings
            // need to be ready only by the time the system is made. The systems object passed in
            // is not used.
            return std::make_unique<SpawnPlayerSystem>(AssetsManager::Settings().PlayerConfig.Get());
        });
    SystemRegistry::Register<SpawnPlayerCameraSystem>("SpawnPlayerCameraSystem");
    SystemRegistry::Register<PlayerInputSystem>("PlayerInputSystem");
    SystemRegistry::Register<PlayerInputLockSystem>("PlayerInputLockSystem");
    SystemRegistry::Register<CharacterMovementSystem>("CharacterMovementSystem");
    SystemRegistry::Register<FPSCameraSystem>("FPSCameraSystem");
    SystemRegistry::Register<PlayerViewRenderSystem>("PlayerViewRenderSystem");
    SystemRegistry::Register<PlayerAnimationSystem>("PlayerAnimationSystem");
    SystemRegistry::Register<FootstepSystem>("FootstepSystem");
    SystemRegistry::Register<SpawnFootstepEffectSystem>("SpawnFootstepEffectSystem");
    RegisterCollisionSystems();
    RegisterSwimmingSystems();
    SystemRegistry::Register<DamageSystem>("DamageSystem");
    SystemRegistry::Register<LastDamageReasonSystem>("LastDamageReasonSystem");
    SystemRegistry::Register<HealthLossCheckSystem>("HealthLossCheckSystem");
    SystemRegistry::Register<PlayerDieSystem>("PlayerDieSystem");
    RegisterUnitSystems();
    RegisterDeathSystems();
}

}  // namespace game
