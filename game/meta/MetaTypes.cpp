#include "game/meta/MetaTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/meta/pickups/PickUpComponents.h"
#include "game/meta/shop/ShopComponents.h"

namespace game {

void RegisterMetaTypes() {
    engine::RegisterComponent<UI_Ingame, UIComponent>("UI_Ingame");
    ENGINE_METHOD(UI_Ingame, SetJumpButton);
    ENGINE_METHOD(UI_Ingame, PressRunButton);
    // Entity components with data, so that dumps show their values.
    ENGINE_REGISTER_ROOT(PickUpCollision);
    ENGINE_REGISTER_ROOT(RotateShopItem);
}

}  // namespace game
