#pragma once
/// On a vehicle's object: the weapons it carries, in joystick order. The first two follow the two
/// vehicle-weapon joysticks while the vehicle is driven; later ones are never switched.
#include "engine/scene/ObjRef.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/combat/vehicleweapons/AVehicleWeapon.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <vector>

namespace game {

class VehicleWeaponController : public AEcsComponent {
public:
    std::vector<engine::ObjRef<AVehicleWeapon>> weapons;

    /// The length of the list (empty entries included): one vehicle-weapon joystick per weapon.
    int WeaponsCount() const { return static_cast<int>(weapons.size()); }

    /// Switches weapon i by the i-th joystick's press (i below 2 and the count); while either
    /// joystick is held it also raises one battle-mode request in the controller's world.
    void Control(PlayerInputData input);

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<VehicleWeaponController>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("weapons", weapons);
    }
};

}  // namespace game
