/*
 * Empty classes whose type is the whole message: Messenger keys its lists by exact class, so
 * sending UIEvent_VehicleMount leaves UIEvent_VehicleUnmount handlers alone.
 */
#pragma once
/// The game's screen messages. Each says only that something happened.
#include "game/frame/messages/Messenger.h"

namespace game {

class UIEvent_PlayerDamaged : public UIEvent {};
class UIEvent_PlayerSpawned : public UIEvent {};
class UIEvent_GiveReward : public UIEvent {};
class UIEvent_ObjectSelect : public UIEvent {};
class UIEvent_ObjectDeselect : public UIEvent {};
class UIEvent_VehicleMount : public UIEvent {};
class UIEvent_VehicleUnmount : public UIEvent {};
class UIEvent_VehicleZoneChange : public UIEvent {};
// The number is part of the class because a message has no field to carry it; a listener picks one
// by registering for that class.
class UIEvent_EquipWeapon0 : public UIEvent {};
class UIEvent_EquipWeapon1 : public UIEvent {};
class UIEvent_EquipWeapon2 : public UIEvent {};
class UIEvent_EquipWeapon3 : public UIEvent {};
class UIEvent_EquipWeapon4 : public UIEvent {};
class UIEvent_EquipWeapon5 : public UIEvent {};
class UIEvent_EquipWeapon6 : public UIEvent {};
class UIEvent_Close_UI_Roulette : public UIEvent {};

}  // namespace game
