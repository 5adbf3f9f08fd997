/*
 * Fills the type registry with the meta-game's types, tying name strings to C++ classes and their
 * bases. One pass enters the waypoint components, the HUD's state conditions, the in-game screens
 * with the methods exposed on them, and then runs the registration functions of the reward, loot
 * box, view action, menu and shop groups. Three entity components close the list. The code keeps
 * no state of its own; what it enters goes through the shared registry.
 */
#include "game/meta/MetaTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/combat/vehicles/Vehicle_Armor.h"
#include "game/combat/vehicles/Vehicle_Car.h"
#include "game/combat/vehicles/Vehicle_Helicopter.h"
#include "game/combat/vehicles/Vehicle_Horse.h"
#include "game/combat/vehicles/Vehicle_SpaceShip.h"
#include "game/combat/vehicles/Vehicle_Turret.h"
#include "game/combat/vehicles/Vehicle_WarRobot.h"
#include "game/meta/ingame/BlickButton.h"
#include "game/meta/ingame/UIStateConditions.h"
#include "game/meta/ingame/UI_ClearAllButton.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/meta/ingame/UI_RespawnPlayer.h"
#include "game/meta/lootbox/LootBoxTypes.h"
#include "game/meta/menus/MenuTypes.h"
#include "game/meta/pickups/PickUpComponents.h"
#include "game/meta/rewards/RewardTypes.h"
#include "game/meta/shop/ShopComponents.h"
#include "game/meta/viewactions/ViewActionTypes.h"
#include "game/meta/shop/ShopTypes.h"
#include "game/meta/waypoints/WaypointMarkerComponent.h"
#include "game/meta/waypoints/WaypointMarkerView.h"
#include "game/world/placing/PlacingComponents.h"

namespace game {

void RegisterMetaTypes() {
    // Both waypoint classes name AEcsComponent as their base, while the screens further down name
    // UIComponent and the plain buttons engine::Component. The base given here has to be one the
    // class really derives from.
    engine::RegisterComponent<WaypointMarkerComponent, AEcsComponent>("WaypointMarkerComponent");
    engine::RegisterComponent<WaypointMarkerView, AEcsComponent>("WaypointMarkerView");
    // The condition base goes in ahead of the classes that name it as their base below.
    // ConditionVisibleCheck holds its condition through a pointer to this base, so a new HUD
    // condition has to be registered against it as well.
    ENGINE_REGISTER_ROOT(UIStateCondition);
    {
        // Qualified names keep the HUD's Or, And and Not apart from the authored conditions of
        // the frame (Condition_Or, ...), which read no player state.
        using namespace UIState;
        auto& types = engine::TypeRegistry::Instance();
        types.Register<Or, UIStateCondition>("UIState.Or");
        types.Register<And, UIStateCondition>("UIState.And");
        types.Register<Not, UIStateCondition>("UIState.Not");
        types.Register<IsNearVehicle, UIStateCondition>("UIState.IsNearVehicle");
        types.Register<IsVehicle, UIStateCondition>("UIState.IsVehicle");
        // One template covers the vehicle kinds, but each instantiation is a separate type and
        // needs its own line and name. A further kind therefore takes an include of its vehicle
        // header and another registration here. The name string is written by hand, so nothing
        // ties it to the template argument: a copied line needs both changed.
        types.Register<IsVehicleOfKind<Vehicle_Car>, UIStateCondition>("UIState.IsVehicle_Car");
        types.Register<IsVehicleOfKind<Vehicle_Horse>, UIStateCondition>("UIState.IsVehicle_Horse");
        types.Register<IsVehicleOfKind<Vehicle_SpaceShip>, UIStateCondition>("UIState.IsVehicle_SpaceShip");
        types.Register<IsVehicleOfKind<Vehicle_Helicopter>, UIStateCondition>(
            "UIState.IsVehicle_Helicopter");
        types.Register<IsVehicleOfKind<Vehicle_Armor>, UIStateCondition>("UIState.IsVehicle_Armor");
        types.Register<IsVehicleOfKind<Vehicle_Turret>, UIStateCondition>("UIState.IsVehicle_Turret");
        types.Register<IsVehicleOfKind<Vehicle_WarRobot>, UIStateCondition>("UIState.IsVehicle_WarRobot");
        types.Register<IsObjectSelect, UIStateCondition>("UIState.IsObjectSelect");
        types.Register<HasEquipWeapon, UIStateCondition>("UIState.HasEquipWeapon");
        types.Register<IsShootableWeaponEquiped, UIStateCondition>("UIState.IsShootableWeaponEquiped");
        types.Register<IsMeleeWeaponEquiped, UIStateCondition>("UIState.IsMeleeWeaponEquiped");
        types.Register<IsToolEquiped, UIStateCondition>("UIState.IsToolEquiped");
        types.Register<IsDetonatorEquiped, UIStateCondition>("UIState.IsDetonatorEquiped");
        types.Register<IsWeaponEquiped, UIStateCondition>("UIState.IsWeaponEquiped");
        types.Register<IsVehicleWeaponPresent, UIStateCondition>("UIState.IsVehicleWeaponPresent");
    }
    engine::RegisterComponent<UI_Ingame, UIComponent>("UI_Ingame");
    // The methods of a class are listed right after the class itself is registered, here and for
    // the two screens below. The macro takes the C++ identifiers, so renaming or removing a method
    // of UI_Ingame means changing its line here too.
    ENGINE_METHOD(UI_Ingame, SetJumpButton);
    ENGINE_METHOD(UI_Ingame, SetObjectTurnL);
    ENGINE_METHOD(UI_Ingame, SetObjectTurnR);
    ENGINE_METHOD(UI_Ingame, SetVehicleAccelerate);
    ENGINE_METHOD(UI_Ingame, SetVehicleBrake);
    ENGINE_METHOD(UI_Ingame, SetSpaceshipLeft);
    ENGINE_METHOD(UI_Ingame, SetSpaceshipRight);
    ENGINE_METHOD(UI_Ingame, SetHelicopterUp);
    ENGINE_METHOD(UI_Ingame, SetHelicopterDown);
    ENGINE_METHOD(UI_Ingame, PressRunButton);
    ENGINE_METHOD(UI_Ingame, PressAttackButton);
    ENGINE_METHOD(UI_Ingame, PressDetonatorButton);
    ENGINE_METHOD(UI_Ingame, PressObjectDelete);
    ENGINE_METHOD(UI_Ingame, PressVehicleMount);
    ENGINE_METHOD(UI_Ingame, OnButton_SelectObject);
    engine::RegisterComponent<UI_ClearAllButton, engine::Component>("UI_ClearAllButton");
    ENGINE_METHOD(UI_ClearAllButton, OnButton_ClearAll);
    engine::RegisterComponent<UI_RespawnPlayer, UIComponent>("UI_RespawnPlayer");
    ENGINE_METHOD(UI_RespawnPlayer, OnRespawnButtonClicked);
    engine::RegisterComponent<BlickButton, engine::Component>("BlickButton");
    // Each of these calls hands over to the registration function of another meta area, so types
    // of those areas are added there and not in this list.
    RegisterRewardTypes();
    RegisterLootBoxTypes();
    RegisterViewActionTypes();
    RegisterMenuTypes();
    RegisterShopTypes();
    // Entity components with data, so that dumps show their values.
    ENGINE_REGISTER_ROOT(PickUpCollision);
    ENGINE_REGISTER_ROOT(RotateShopItem);
    ENGINE_REGISTER_ROOT(ObjectPlayerTouched);
}

}  // namespace game
