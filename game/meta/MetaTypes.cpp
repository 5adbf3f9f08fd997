#include "game/meta/MetaTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/meta/ingame/UI_Ingame.h"

namespace game {

void RegisterMetaTypes() {
    engine::RegisterComponent<UI_Ingame, UIComponent>("UI_Ingame");
    ENGINE_METHOD(UI_Ingame, SetJumpButton);
    ENGINE_METHOD(UI_Ingame, PressRunButton);
}

}  // namespace game
