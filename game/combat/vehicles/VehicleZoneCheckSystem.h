#pragma once
/// Whether the driver stands at a vehicle's door: a trigger event whose first collector is a
/// driver's, whose other collector is a vehicle's and whose touched collider is tagged
/// "VehicleEnterZone" adds (enter) or removes (exit) PlayerNearVehicle on the vehicle and sends
/// UIEvent_VehicleZoneChange. A vehicle marked for destruction loses the tag.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class VehicleZoneCheckSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr const char* vehicleEnterZoneTag = "VehicleEnterZone";

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _nearAndDestroyed = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<VehicleDriver>>* _drivers = nullptr;
    engine::EcsPool<RefComponent<Vehicle>>* _vehicles = nullptr;
    engine::EcsPool<PlayerNearVehicle>* _near = nullptr;
};

}  // namespace game
