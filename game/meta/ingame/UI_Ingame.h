#pragma once
/// The sandbox's in-game screen: the head-up display of a sandbox map and the source of the
/// player's touch input. The input system reads its joysticks and button flags every frame.
#include "engine/content/AnimationCurve.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "game/combat/weaponbar/WeaponsHud.h"
#include "game/frame/ui/ActivateView.h"
#include "game/frame/ui/FlyText.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/ConditionVisibleCheck.h"
#include "game/meta/ingame/UIEventPlayerState.h"

#include <memory>
#include <vector>

namespace game {

class UI_Ingame : public UIComponent {
public:
    engine::ObjRef<engine::Joystick> MoveJoystick;
    engine::ObjRef<engine::Joystick> RotateJoystick;
    engine::ObjRef<engine::Joystick> ToolJoystickBottom;
    engine::ObjRef<engine::Joystick> ToolJoystickTop;
    engine::ObjRef<engine::Joystick> WeaponAimJoystick;
    engine::ObjRef<engine::Joystick> VehicleWeapon0AimJoystick;
    engine::ObjRef<engine::Joystick> VehicleWeapon1AimJoystick;
    /// The weapon bar.
    engine::ObjRef<::game::WeaponsHud> _weaponsHud;

    engine::ObjRef<engine::Image> selectButtonIcon;
    /// Free placings left of an ad-locked selected object.
    engine::ObjRef<engine::Text> _selectButtonCountText;
    /// Badge with the number of new catalogue contents.
    engine::ObjRef<UIPanel> _newSelectButtonPanel;
    /// The full-screen damage flash.
    engine::ObjRef<engine::CanvasGroup> _playerDamageCG;
    float _playerDamageTime = 0.25f;  ///< seconds of scaled time
    /// Flash opacity over the flash's progress 0..1.
    engine::AnimationCurve _playerDamageAlpha;
    engine::ObjRef<engine::Text> _speedTxt;
    /// The health fill, bound to the player's health by the health bar system.
    engine::ObjRef<engine::Image> _currentHealth;
    engine::ObjRef<engine::GameObject> tutorHand1;
    engine::ObjRef<engine::GameObject> tutorHand2;
    engine::ObjRef<engine::Transform> _startSelectAnotherObjectPoint;
    engine::ObjRef<engine::Transform> _startFirstUseRewardPoint;
    /// HUD parts shown by condition, checked in list order.
    std::vector<ConditionVisibleCheck> conditionVisibility;
    /// The floating hints while they fly (they destroy themselves when done).
    engine::ObjRef<FlyText> _selectAnotherObjectText;
    engine::ObjRef<FlyText> _firstUseRewardText;
    /// The player's situation; lives as long as the screen.
    std::unique_ptr<UIEventPlayerState> playerState = std::make_unique<UIEventPlayerState>();

    // Set by the screen's buttons. Held flags last from press to release; the one-shot ones (run,
    // attack, detonator, delete, mount) are cleared by the input system once read.
    bool IsJumpButtonPressed = false;
    bool IsRunButtonPressed = false;
    bool IsAttackButtonPressed = false;
    bool IsDetonatorButton = false;
    bool IsObjectTurnL = false;
    bool IsObjectTurnR = false;
    bool IsObjectDelete = false;
    bool IsVehicleMount = false;
    bool IsVehicleAccelerate = false;
    bool IsVehicleBrake = false;
    bool IsSpaceshipLeft = false;
    bool IsSpaceshipRight = false;
    bool IsHelicopterUp = false;
    bool IsHelicopterDown = false;

    bool IsPopup() const override { return false; }
    bool CanShowAdsBanner() const override { return true; }

    engine::Image* CurrentHealth() const { return _currentHealth.Get(); }
    ::game::WeaponsHud* WeaponsHud() const { return _weaponsHud.Get(); }

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    /// Content check: every record's condition can be decided as authored; the failing record is
    /// named by its place in the list.
    bool Validate(std::string_view prefix) const override;

    /// Shows or hides every conditional HUD part for the player's state.
    void UpdateContent();
    /// Each tutorial pointer is shown exactly while its step is the current one.
    void UpdateTutorHands();
    /// The select button shows the icon of the sandbox's selected object.
    void UpdateSelectObjectIcon();
    /// The free placings left of the selected object while an ad locks it; else empty.
    void UpdateSelectButtonCountText();
    /// The badge shows how many available contents were never announced; hidden when none.
    void UpdateNewSelectButtonPanel();
    /// The select-object button: equips the first start weapon, completes the first tutorial
    /// step and asks for the "ui click" interstitial.
    void OnButton_SelectObject();
    /// Floating hint that the chosen object or weapon cannot be used now; one at a time.
    void ShowSelectAnotherObjectUI();
    /// Floating hint that a first-use reward was granted; one at a time.
    void ShowFirstUseRewardUI();

    /// Button hooks for content: held buttons get the pressed state on press and release.
    void SetJumpButton(bool pressed) { IsJumpButtonPressed = pressed; }
    void SetObjectTurnL(bool pressed) { IsObjectTurnL = pressed; }
    void SetObjectTurnR(bool pressed) { IsObjectTurnR = pressed; }
    void SetVehicleAccelerate(bool pressed) { IsVehicleAccelerate = pressed; }
    void SetVehicleBrake(bool pressed) { IsVehicleBrake = pressed; }
    void SetSpaceshipLeft(bool pressed) { IsSpaceshipLeft = pressed; }
    void SetSpaceshipRight(bool pressed) { IsSpaceshipRight = pressed; }
    void SetHelicopterUp(bool pressed) { IsHelicopterUp = pressed; }
    void SetHelicopterDown(bool pressed) { IsHelicopterDown = pressed; }
    /// Button hooks for content: one-shot buttons set their flag on the press.
    void PressRunButton() { IsRunButtonPressed = true; }
    void PressAttackButton() { IsAttackButtonPressed = true; }
    void PressDetonatorButton() { IsDetonatorButton = true; }
    void PressObjectDelete() { IsObjectDelete = true; }
    void PressVehicleMount() { IsVehicleMount = true; }

    template <class V>
    void Visit(V& v) {
        v("MoveJoystick", MoveJoystick);
        v("RotateJoystick", RotateJoystick);
        v("ToolJoystickBottom", ToolJoystickBottom);
        v("ToolJoystickTop", ToolJoystickTop);
        v("WeaponAimJoystick", WeaponAimJoystick);
        v("VehicleWeapon0AimJoystick", VehicleWeapon0AimJoystick);
        v("VehicleWeapon1AimJoystick", VehicleWeapon1AimJoystick);
        v("_weaponsHud", _weaponsHud);
        v("selectButtonIcon", selectButtonIcon);
        v("_selectButtonCountText", _selectButtonCountText);
        v("_newSelectButtonPanel", _newSelectButtonPanel);
        v("_playerDamageCG", _playerDamageCG);
        v("_playerDamageTime", _playerDamageTime);
        v("_playerDamageAlpha", _playerDamageAlpha);
        v("_speedTxt", _speedTxt);
        v("_currentHealth", _currentHealth);
        v("tutorHand1", tutorHand1);
        v("tutorHand2", tutorHand2);
        v("_startSelectAnotherObjectPoint", _startSelectAnotherObjectPoint);
        v("_startFirstUseRewardPoint", _startFirstUseRewardPoint);
        v("conditionVisibility", conditionVisibility);
    }

private:
    void OnPlayerDamaged();
    engine::ListenerList<>::Token _updateContentToken = 0;
};

}  // namespace game
