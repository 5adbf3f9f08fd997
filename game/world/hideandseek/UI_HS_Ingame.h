#pragma once
/// The hide-and-seek in-game screen: the walking and looking joysticks, the countdown and the
/// round clock, the progress ring, the room's goals, the survivors and the danger vignette.
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "game/frame/ui/UIMain.h"
#include "game/world/hideandseek/DangerVignette.h"
#include "game/world/hideandseek/HideAndSeekRoomGoalsHud.h"
#include "game/world/hideandseek/SurvivorInfosPanel.h"
#include "game/world/interaction/InteractionObjectHud.h"

namespace game {

class UI_HS_Ingame : public UIComponent {
public:
    engine::ObjRef<engine::Joystick> MoveJoystick;
    engine::ObjRef<engine::Joystick> RotateJoystick;
    engine::ObjRef<engine::Text> startTimer;
    engine::ObjRef<engine::Text> gameTimer;
    /// The progress ring of the player's work on an interaction object.
    engine::ObjRef<InteractionObjectHud> _interactionObjectHud;
    /// The edge tint that warns of the monster.
    engine::ObjRef<game::DangerVignette> DangerVignette;
    engine::ObjRef<game::SurvivorInfosPanel> SurvivorInfosPanel;
    engine::ObjRef<HideAndSeekRoomGoalsHud> RoomGoalsHud;

    bool CanShowAdsBanner() const override { return true; }

    /// The countdown in seconds: shown exactly when not 0, as the nearest whole number (halves to
    /// the even one).
    void StartTimer(float seconds);
    /// The round clock in seconds, as "mm:ss".
    void GameTimer(float seconds);

    template <class V>
    void Visit(V& v) {
        v("MoveJoystick", MoveJoystick);
        v("RotateJoystick", RotateJoystick);
        v("startTimer", startTimer);
        v("gameTimer", gameTimer);
        v("_interactionObjectHud", _interactionObjectHud);
        v("DangerVignette", DangerVignette);
        v("SurvivorInfosPanel", SurvivorInfosPanel);
        v("RoomGoalsHud", RoomGoalsHud);
    }
};

}  // namespace game
