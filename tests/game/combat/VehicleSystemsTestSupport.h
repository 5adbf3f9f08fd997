#pragma once
// Vehicle fixture: the collision fixture's floating boxes with the four vehicle systems in their
// pipeline order, a player-like driver (a box body with a collector and a VehicleDriver), vehicles
// of any kind with an enter zone and an inactive camera, a mount press, and counters for the
// vehicle messages and the analytics events.
#include "../characters/collisions/CollisionTestSupport.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/combat/vehicles/VehicleControlSystem.h"
#include "game/combat/vehicles/VehicleMountSystem.h"
#include "game/combat/vehicles/VehicleSoundSystem.h"
#include "game/combat/vehicles/VehicleZoneCheckSystem.h"
#include "game/frame/messages/Messenger.h"
#include "game/frame/messages/UIEvents.h"
#include "game/services/analytics/LocalAnalytics.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace game::test {

class VehicleTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        LocalAnalytics::Clear();
        Shared->EventsBus->NewEventSingleton<PlayerInputData>() = PlayerInputData{};
        Systems->Add<CollisionCollectorCheckSystem>();
        Systems->Add<VehicleControlSystem>();
        Systems->Add<VehicleZoneCheckSystem>();
        Systems->Add<VehicleMountSystem>();
        Systems->Add<VehicleSoundSystem>();
        Systems->Init();
        for (std::type_index type :
             {std::type_index(typeid(UIEvent_VehicleMount)), std::type_index(typeid(UIEvent_VehicleUnmount)),
              std::type_index(typeid(UIEvent_VehicleZoneChange))}) {
            _listened.push_back({type, MessageHandler::Keyed(
                                           this, std::hash<std::type_index>{}(type),
                                           [this, type] { ++Messages[type]; }, _alive)});
            Messenger::AddListener(type, _listened.back().Action);
        }
    }
    void TearDown() override {
        for (const MessageData& data : _listened) Messenger::RemoveListener(data.Type, data.Action);
        _alive.reset();
        LocalAnalytics::Clear();
        CollisionTest::TearDown();
    }

    PlayerInputData& Input() { return Shared->EventsBus->NewEventSingleton<PlayerInputData>(); }

    // A 1 m floating box body with a collector and a VehicleDriver, registered.
    VehicleDriver* Driver(glm::vec3 position = glm::vec3(0.0f)) {
        engine::GameObject* player = Box("Player", position, 1.0f);
        auto* driver = player->AddComponent<VehicleDriver>();
        Collect(player);
        return driver;
    }

    // A vehicle of kind K at `position`: a 1 m box body (kinematic unless told otherwise, without
    // gravity) with a collector, a trigger child of `zoneSize` tagged as an enter zone (its first
    // child), and an inactive child camera. `build` adds parts before the vehicle is registered.
    template <class K>
    K* MakeVehicle(const std::string& name, glm::vec3 position, float zoneSize = 4.0f,
                   const char* zoneTag = VehicleZoneCheckSystem::vehicleEnterZoneTag, bool kinematic = true,
                   const std::function<void(K&)>& build = {}) {
        engine::GameObject* object = Box(name, position, 100.0f, kinematic);
        K* vehicle = object->AddComponent<K>();
        engine::GameObject* zone = engine::GameObject::Create(name + " Zone");
        zone->SetTag(zoneTag);
        zone->GetTransform()->SetParent(object->GetTransform(), false);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize(glm::vec3(zoneSize));
        box->SetIsTrigger(true);
        engine::GameObject* camera = engine::GameObject::Create(name + " Camera");
        camera->GetTransform()->SetParent(object->GetTransform(), false);
        vehicle->SetCamera(camera->AddComponent<engine::VirtualCamera>());
        camera->SetActive(false);
        if (build) build(*vehicle);
        Collect(object);
        return vehicle;
    }

    // One frame of the game: the engine's frame (updates and the physics step), then the systems
    // and the frame-end deletion of the contact events.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            Systems->Run();
            ClearEvents();
        }
    }
    // A frame with the mount button pressed (a one-frame flag).
    void Press() {
        Input().isVehicleMount = true;
        Step();
        Input().isVehicleMount = false;
    }

    bool Has(const char* what, int entity) {
        const std::string tag = what;
        if (tag == "PlayerInVehicle") return World().GetPool<PlayerInVehicle>().Has(entity);
        if (tag == "PlayerInside") return World().GetPool<PlayerInside>().Has(entity);
        if (tag == "PlayerNearVehicle") return World().GetPool<PlayerNearVehicle>().Has(entity);
        if (tag == "DisableTarget") return World().GetPool<DisableTarget>().Has(entity);
        if (tag == "ReplaceTargetSide") return World().GetPool<ReplaceTargetSide>().Has(entity);
        ADD_FAILURE() << "unknown tag " << tag;
        return false;
    }
    template <class M>
    int Sent() {
        return Messages[std::type_index(typeid(M))];
    }

    std::map<std::type_index, int> Messages;

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::vector<MessageData> _listened;
};

}  // namespace game::test
