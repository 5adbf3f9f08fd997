/*
 * Binds the string names of the swimming and force-zone components and systems to their C++ types.
 */
#include "game/characters/swimming/SwimmingRegistration.h"

#include "engine/content/ComponentTypes.h"
#include "game/characters/forcezones/ForceZone.h"
#include "game/characters/forcezones/Forceable.h"
#include "game/characters/forcezones/ForceableSystem.h"
#include "game/characters/swimming/SwimComponent.h"
#include "game/characters/swimming/SwimmingComponents.h"
#include "game/characters/swimming/SwimmingSystem.h"
#include "game/frame/ecs/SystemRegistry.h"

namespace game {

void RegisterSwimmingTypes() {
    using engine::RegisterComponent;
    // The second type argument names the component's direct base class and has to follow the class
    // declaration if that changes.
    RegisterComponent<SwimComponent, AEcsComponent>("SwimComponent");
    RegisterComponent<InverseWaterTag, engine::Component>("InverseWaterTag");
    RegisterComponent<Forceable, AEcsComponent>("Forceable");
    RegisterComponent<ForceZone, engine::Component>("ForceZone");
    // InWater is a plain struct that derives from no component class, so there is no base to pass.
    ENGINE_REGISTER_ROOT(InWater);
}

void RegisterSwimmingSystems() {
    // This string has to match the name in the pipeline row, so renaming one means renaming the
    // other.
    SystemRegistry::Register<SwimmingSystem>("SwimmingSystem");
    SystemRegistry::Register<ForceableSystem>("ForceableSystem");
}

}  // namespace game
