/*
 * Makes the rate-us window, star and manager known to the engine by name, each with its base
 * class.
 */
#include "game/services/rateus/RateUsTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/services/rateus/RateUsManager.h"
#include "game/services/rateus/RateUsStar.h"
#include "game/services/rateus/UI_RateUs.h"

namespace game {

void RegisterRateUsTypes() {
    engine::RegisterComponent<UI_RateUs, UIComponent>("UI_RateUs");
    // UI_RateUs::Awake also binds this method to the rate button in code.
    ENGINE_METHOD(UI_RateUs, OnRateClicked);
    engine::RegisterComponent<RateUsStar, engine::Component>("RateUsStar");
    engine::RegisterComponent<RateUsManager, engine::Component>("RateUsManager");
}

}  // namespace game
