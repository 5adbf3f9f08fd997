/*
 * Keeps a small snapshot of the player's situation by listening to the screen messages.
 * RegisterEvents adds one handler per message class; each passes its type to OnEvent, which
 * updates the fields and then raises OnStateChange. Messages arrive as bare types without data, so
 * vehicle details are read from the running world.
 */
#include "game/meta/ingame/UIEventPlayerState.h"

#include "game/combat/vehicles/VehicleComponents.h"
#include "game/combat/vehicleweapons/VehicleWeaponController.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/utils/Helper.h"

namespace game {

namespace {

// Null when there is no shared data, no world, or a world no longer alive; callers must check.
engine::EcsWorld* RunningWorld() {
    const auto& shared = Facade::SharedData;
    if (!shared || !shared->World || !shared->World->IsAlive()) return nullptr;
    return shared->World.get();
}

}  // namespace

UIEventPlayerState::UIEventPlayerState() : _alive(std::make_shared<int>(0)) {}

UIEventPlayerState::~UIEventPlayerState() {
    UnregisterEvents();
}

void UIEventPlayerState::RegisterEvents() {
    for (const engine::TypeInfo* type : Helper::FindInheritorTypes<UIEvent>()) {
        const std::type_index message = type->Type();
        // The handler is keyed by this object and the message type's hash, and the same handler is
        // stored so that UnregisterEvents can pass it back for removal.
        MessageData data{message, MessageHandler::Keyed(
                                      this, std::hash<std::type_index>{}(message),
                                      [this, message] { OnEvent(message); }, _alive)};
        Messenger::AddListener(message, data.Action);
        _registeredDatas.push_back(std::move(data));
    }
}

void UIEventPlayerState::UnregisterEvents() {
    for (const MessageData& data : _registeredDatas) Messenger::RemoveListener(data.Type, data.Action);
    _registeredDatas.clear();
}

void UIEventPlayerState::OnEvent(std::type_index type) {
    static const std::type_index equip[] = {typeid(UIEvent_EquipWeapon0), typeid(UIEvent_EquipWeapon1),
                                            typeid(UIEvent_EquipWeapon2), typeid(UIEvent_EquipWeapon3),
                                            typeid(UIEvent_EquipWeapon4)};
    // A spawn clears everything, including the nearby-vehicle flag, which stays false until the
    // next zone message.
    if (type == typeid(UIEvent_PlayerSpawned)) {
        Vehicle = {};
        IsVehicle = IsObjectSelect = IsNearVehicle = false;
        WeaponID = 0;
        VehicleWeapons = 0;
    } else if (type == typeid(UIEvent_ObjectSelect)) {
        IsObjectSelect = true;
    } else if (type == typeid(UIEvent_ObjectDeselect)) {
        IsObjectSelect = false;
    } else if (type == typeid(UIEvent_VehicleMount)) {
        IsVehicle = true;
        if (engine::EcsWorld* world = RunningWorld()) {
            auto& drivers = world->GetPool<RefComponent<VehicleDriver>>();
            // The loop does not stop at the first match: if several drivers control a vehicle, the
            // last one visited sets Vehicle and the weapon count. A vehicle without a weapon
            // controller counts 0.
            for (int entity : drivers.GetRawEntities()) {
                const VehicleDriver* driver = drivers.Get(entity).Value.Get();
                if (!driver || !driver->VehicleControlled()) continue;
                Vehicle = engine::ObjRef<::game::Vehicle>(driver->VehicleControlled());
                const auto* weapons = driver->VehicleControlled()->GetComponent<VehicleWeaponController>();
                VehicleWeapons = weapons ? weapons->WeaponsCount() : 0;
            }
        }
    } else if (type == typeid(UIEvent_VehicleUnmount)) {
        Vehicle = {};
        IsVehicle = false;
        VehicleWeapons = 0;
    } else if (type == typeid(UIEvent_VehicleZoneChange)) {
        engine::EcsWorld* world = RunningWorld();
        // The message does not say whether a zone was entered or left, so the flag is recomputed
        // from the components present; without a world it is false.
        IsNearVehicle = world && world->GetPool<PlayerNearVehicle>().Count() > 0;
    } else {
        // The position in the table is the weapon ID: UIEvent_EquipWeapon3 gives 3. A type not in
        // the table leaves WeaponID as it was.
        for (int id = 0; id < 5; ++id)
            if (type == equip[id]) WeaponID = id;
    }
    // Raised last, so listeners read the updated fields.
    OnStateChange.Invoke();
}

}  // namespace game
