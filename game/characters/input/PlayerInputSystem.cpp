/*
 * Copies the controls of the open game screen into the shared input record, then lets W/A/S/D
 * stand in for a move joystick that is not held. With neither screen open the record goes back to
 * its defaults. Init puts a default record on the bus and keeps the bus pointer, which Run needs.
 * Reading also changes the screen: one-shot flags are cleared as they are copied.
 */
#include "game/characters/input/PlayerInputSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "game/frame/entry/SharedData.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/world/hideandseek/UI_HS_Ingame.h"

namespace game {
namespace {

using engine::Input;
using engine::KeyCode;

// A missing widget reads as not held with a zero direction.
PlayerInputData::JoystickData Read(const engine::ObjRef<engine::Joystick>& joystick) {
    const engine::Joystick* widget = joystick.Get();
    if (!widget) return {};
    return {widget->IsPressed(), widget->Direction()};
}

// A one-shot flag of the screen: copied, then cleared, so one tap is one frame of true.
bool Take(bool& flag) {
    const bool value = flag;
    flag = false;
    return value;
}

void ReadSandboxScreen(UI_Ingame& screen, PlayerInputData& input) {
    input.joystickMove = Read(screen.MoveJoystick);
    input.joystickRotate = Read(screen.RotateJoystick);
    input.joystickTool1 = Read(screen.ToolJoystickBottom);
    input.joystickTool2 = Read(screen.ToolJoystickTop);
    input.joystickWeaponAim = Read(screen.WeaponAimJoystick);
    input.joystickVehicleWeapon1 = Read(screen.VehicleWeapon0AimJoystick);
    input.joystickVehicleWeapon2 = Read(screen.VehicleWeapon1AimJoystick);
    // A key is consulted only when the screen's flag is false.
    input.isJumpButton = screen.IsJumpButtonPressed || Input::GetKey(KeyCode::Space);
    // Take stands left of the or, so it runs even when the key is down. The other way round,
    // short-circuiting would leave the tap set on the screen to fire in a later frame.
    input.isRunButton = Take(screen.IsRunButtonPressed) || Input::GetKeyDown(KeyCode::LeftShift);
    input.isAttackButton = Take(screen.IsAttackButtonPressed);
    input.isDetonatorButton = Take(screen.IsDetonatorButton);
    input.isObjectRotateL = screen.IsObjectTurnL || Input::GetKey(KeyCode::LeftArrow);
    input.isObjectRotateR = screen.IsObjectTurnR || Input::GetKey(KeyCode::RightArrow);
    // A tap lasts one frame, but the key is read as held, so this stays true for as long as Delete
    // is down.
    input.isObjectDelete = Take(screen.IsObjectDelete) || Input::GetKey(KeyCode::Delete);
    input.isVehicleMount = Take(screen.IsVehicleMount);
    // W and S also feed KeyboardWalking, so one press can set both this flag and the move
    // direction.
    input.isVehicleAccelerate = screen.IsVehicleAccelerate || Input::GetKey(KeyCode::W);
    input.isVehicleBrake = screen.IsVehicleBrake || Input::GetKey(KeyCode::S);
    input.isSpaceshipRotateL = screen.IsSpaceshipLeft || Input::GetKey(KeyCode::Q);
    input.isSpaceshipRotateR = screen.IsSpaceshipRight || Input::GetKey(KeyCode::E);
    input.isHelicopterUp = screen.IsHelicopterUp;
    input.isHelicopterDown = screen.IsHelicopterDown;
}

// Walking from W/A/S/D while the move joystick is not held.
void KeyboardWalking(PlayerInputData& input) {
    if (input.joystickMove.active) return;
    glm::vec2 keys{0.0f};
    if (Input::GetKey(KeyCode::W)) keys += glm::vec2(0, 1);
    if (Input::GetKey(KeyCode::S)) keys += glm::vec2(0, -1);
    if (Input::GetKey(KeyCode::A)) keys += glm::vec2(-1, 0);
    if (Input::GetKey(KeyCode::D)) keys += glm::vec2(1, 0);
    // Opposite keys cancel: W with S sums to zero and leaves the joystick not held, as if no key
    // were down.
    if (keys == glm::vec2(0.0f)) return;
    const float length = glm::length(keys);
    input.joystickMove.active = true;
    // Scaled to unit length so that diagonals are no stronger: W with D gives (1, 1), length about
    // 1.414, and so about (0.707, 0.707).
    input.joystickMove.direction = length > 0.00001f ? keys / length : glm::vec2(0.0f);
}

}  // namespace

void PlayerInputSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "PlayerInputSystem").EventsBus.get();
    _bus->NewEventSingleton<PlayerInputData>() = PlayerInputData{};
}

void PlayerInputSystem::Run(engine::EcsSystems&) {
    PlayerInputData& input = _bus->NewEventSingleton<PlayerInputData>();
    UIMain* ui = UIMain::Instance();
    // The hide-and-seek screen is tested first, so it wins when both are open.
    if (ui && ui->IsOpen<UI_HS_Ingame>()) {
        UI_HS_Ingame* screen = ui->Get<UI_HS_Ingame>();
        input.joystickMove = Read(screen->MoveJoystick);
        input.joystickRotate = Read(screen->RotateJoystick);
        input.isAttackButton = false;
    } else if (ui && ui->IsOpen<UI_Ingame>()) {
        ReadSandboxScreen(*ui->Get<UI_Ingame>(), input);
    } else {
        input = PlayerInputData{};  // the keyboard is not read either
        return;
    }
    KeyboardWalking(input);
}

}  // namespace game
