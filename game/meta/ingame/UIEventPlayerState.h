#pragma once
/// The player's situation as the sandbox HUD sees it, kept up to date from the screen messages;
/// the HUD's conditions read it to decide which parts are visible.
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/frame/messages/Messenger.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace game {

class UIEventPlayerState {
public:
    bool IsNearVehicle = false;
    bool IsVehicle = false;
    bool IsObjectSelect = false;
    /// 0 nothing equipped, 1 a shootable weapon, 2 a melee weapon, 3 a tool, 4 the detonator.
    int WeaponID = 0;
    engine::ObjRef<::game::Vehicle> Vehicle;  ///< the driven vehicle, or none
    int VehicleWeapons = 0;
    /// Raised after every message, handled or not.
    engine::ListenerList<> OnStateChange;

    UIEventPlayerState();
    ~UIEventPlayerState();
    UIEventPlayerState(const UIEventPlayerState&) = delete;
    UIEventPlayerState& operator=(const UIEventPlayerState&) = delete;

    /// Listens to every registered screen message class.
    void RegisterEvents();
    /// Removes every registration made by RegisterEvents.
    void UnregisterEvents();
    /// Applies one message, then raises OnStateChange.
    void OnEvent(std::type_index type);

    const std::vector<MessageData>& RegisteredDatas() const { return _registeredDatas; }

private:
    std::vector<MessageData> _registeredDatas;
    /// Handlers hold it weakly, so a message can never reach a state that is gone.
    std::shared_ptr<const void> _alive;
};

}  // namespace game
