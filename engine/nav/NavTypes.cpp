// The navigation components, for content and dumps (called by RegisterContentTypes).
#include "engine/content/ComponentTypes.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSettings.h"

namespace engine {

void RegisterNavTypes() {
    RegisterComponent<NavigationSettings, Component>("NavigationSettings");
    RegisterComponent<NavAgent, Component>("NavAgent");
}

}  // namespace engine
