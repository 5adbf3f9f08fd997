#pragma once
/// The hide-and-seek in-game screen as far as the player's controls need it: walking and looking.
/// (Its timer, goals and other controls join with the screen.)
#include "engine/scene/ObjRef.h"
#include "engine/ui/Joystick.h"
#include "game/frame/ui/UIMain.h"

namespace game {

class UI_HS_Ingame : public UIComponent {
public:
    engine::ObjRef<engine::Joystick> MoveJoystick;
    engine::ObjRef<engine::Joystick> RotateJoystick;

    template <class V>
    void Visit(V& v) {
        v("MoveJoystick", MoveJoystick);
        v("RotateJoystick", RotateJoystick);
    }
};

}  // namespace game
