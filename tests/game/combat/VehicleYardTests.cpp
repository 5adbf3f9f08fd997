// The shipped vehicles and their yard: every vehicle template has a tagged enter zone that its own
// collector hears, an inactive camera above the player's, a looping engine sound and passes its
// content check; the tank's and robot's track checkpoints sit at local z 0; the yard's spawn point
// is inside the tank's zone and clear of its colliders. And the program itself, run headless: a
// click on the mount button, W held for 2 s and a second click leave the tank some 20 m further on
// and the player on foot beside it.
#include "engine/content/Content.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/GameTestSupport.h"
#include "game/ProgramRunSupport.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/combat/vehicles/VehicleSound.h"
#include "game/combat/vehicles/VehicleZoneCheckSystem.h"
#include "game/combat/vehicles/Vehicle_Armor.h"
#include "game/combat/vehicles/Vehicle_WarRobot.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

const char* const kVehicles[] = {"Tank", "Car", "Turret", "Helicopter", "Horse", "SpaceShip", "WarRobot"};

class ShippedVehicles : public game::test::ShippedContentTest {};

// The trigger colliders tagged as enter zones below the object.
std::vector<Collider*> EnterZones(const GameObject& vehicle) {
    std::vector<Collider*> zones;
    for (Collider* collider : vehicle.GetComponentsInChildren<Collider>(true))
        if (collider->IsTrigger() && collider->CompareTag(VehicleZoneCheckSystem::vehicleEnterZoneTag))
            zones.push_back(collider);
    return zones;
}

nlohmann::json SceneObject(const nlohmann::json& scene, const std::string& name) {
    for (const auto& object : scene.at("objects"))
        if (object.value("name", "") == name) return object;
    return nullptr;
}

glm::vec3 Vec(const nlohmann::json& object, const char* key) {
    if (!object.contains(key)) return glm::vec3(0.0f);
    const auto& v = object.at(key);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Runs the yard headless for `frames` frames of 1/64 s with the script and returns the dump.
nlohmann::json RunYard(const std::string& name, const std::string& script, int frames) {
    return game::test::RunSceneDump("yard-" + name, "Map_Vehicles", frames, script);
}

const nlohmann::json* DumpedObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return &object;
    return nullptr;
}

}  // namespace

TEST_F(ShippedVehicles, EveryVehicleHasItsZoneCameraAndLoopingEngineSound) {
    const ObjRef<GameObject> player = Content::LoadTemplate("Characters/Player");
    ASSERT_TRUE(player);
    const VirtualCamera* playerCamera = player->GetComponentInChildren<VirtualCamera>(true);
    ASSERT_NE(playerCamera, nullptr);
    for (const char* name : kVehicles) {
        SCOPED_TRACE(name);
        const ObjRef<GameObject> vehicle = Content::LoadTemplate(std::string("Prefabs/Vehicles/") + name);
        ASSERT_TRUE(vehicle);
        Vehicle* kind = vehicle->GetComponent<Vehicle>();
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(kind->Validate(std::string(name), IValidate::Mode::Prefab));
        const std::vector<Collider*> zones = EnterZones(*vehicle);
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(Helper::GetComponentInParentRecursive<CollisionCollector>(zones[0]->GetGameObject()),
                  vehicle->GetComponent<CollisionCollector>());
        ASSERT_NE(kind->Camera(), nullptr);
        EXPECT_FALSE(kind->Camera()->GetGameObject()->ActiveSelf());
        EXPECT_GT(kind->Camera()->Priority, playerCamera->Priority);
        const VehicleSound* sound = vehicle->GetComponent<VehicleSound>();
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(sound->AudioSource(), nullptr);
        EXPECT_TRUE(sound->AudioSource()->Loop);
        EXPECT_FALSE(sound->AudioSource()->PlayOnAwake);
        EXPECT_GT(sound->AudioSource()->Clip.Length(), 0.0f) << "no engine clip";
    }
}

TEST_F(ShippedVehicles, TrackCheckpointsSitAtLocalZZero) {
    // The track speed compares a checkpoint's own z with the old position in its own space; that
    // reads the distance travelled only for a checkpoint at local z 0.
    for (const char* name : {"Tank", "WarRobot"}) {
        SCOPED_TRACE(name);
        const ObjRef<GameObject> vehicle = Content::LoadTemplate(std::string("Prefabs/Vehicles/") + name);
        ASSERT_TRUE(vehicle);
        std::vector<const Transform*> checkPoints;
        if (auto* tank = vehicle->GetComponent<Vehicle_Armor>())
            checkPoints = {tank->checkPointL.Get(), tank->checkPointR.Get()};
        if (auto* robot = vehicle->GetComponent<Vehicle_WarRobot>())
            checkPoints = {robot->checkPointL.Get(), robot->checkPointR.Get()};
        ASSERT_EQ(checkPoints.size(), 2u);
        for (const Transform* point : checkPoints) {
            ASSERT_NE(point, nullptr);
            EXPECT_EQ(point->LocalPosition().z, 0.0f) << point->GetGameObject()->Name();
        }
    }
}

TEST_F(ShippedVehicles, TheYardIsASandboxMapWhoseSpawnIsInTheTanksZoneAndClearOfItsColliders) {
    const MapsConfig* maps = AssetsManager::Settings().MapsConfig.Get();
    ASSERT_NE(maps, nullptr);
    const MapConfig* yard = maps->FindBySceneName("Map_Vehicles");
    ASSERT_NE(yard, nullptr);
    EXPECT_TRUE(yard->IsSandbox);

    const nlohmann::json scene = nlohmann::json::parse(
        std::ifstream(std::string(SANDBOX_SOURCE_DIR) + "/content/Scenes/Map_Vehicles.json"));
    const nlohmann::json spawn = SceneObject(scene, "SpawnPlayerPoint");
    const nlohmann::json tankObject = SceneObject(scene, "Tank");
    ASSERT_FALSE(spawn.is_null());
    ASSERT_FALSE(tankObject.is_null());
    // Both face the same way, the tank unturned: the spawn looks along the tank's forward.
    EXPECT_EQ(Vec(spawn, "rotation"), glm::vec3(0.0f));
    EXPECT_EQ(Vec(tankObject, "rotation"), glm::vec3(0.0f));
    const glm::vec3 local = Vec(spawn, "position") - Vec(tankObject, "position");

    const ObjRef<GameObject> tank = Content::LoadTemplate("Prefabs/Vehicles/Tank");
    ASSERT_TRUE(tank);
    const std::vector<Collider*> zones = EnterZones(*tank);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_TRUE(zones[0]->Contains(local));
    // The player's capsule (radius 0.5 about its pivot) touches none of the tank's solids.
    for (const Collider* solid : tank->GetComponentsInChildren<Collider>(true)) {
        if (solid->IsTrigger()) continue;
        EXPECT_GT(glm::distance(solid->ClosestPoint(local), local), 0.5f) << solid->GetGameObject()->Name();
    }
}

TEST(VehicleYard, AMountClickTwoSecondsOfWAndASecondClickLeaveTheTankAheadAndThePlayerBesideIt) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The mount button sits 420 px left of and 380 px above the screen's bottom-right corner.
    const nlohmann::json dump = RunYard("drive", R"([
        {"frame": 10, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "down"}},
        {"frame": 11, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "up"}},
        {"frame": 20, "down": ["W"]},
        {"frame": 148, "up": ["W"]},
        {"frame": 160, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "down"}},
        {"frame": 161, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "up"}}
    ])",
                                        200);
    const nlohmann::json* tank = DumpedObject(dump, "Tank");
    const nlohmann::json* player = DumpedObject(dump, "Player(Clone)");
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(player, nullptr) << "the player is no longer at the scene root";
    const glm::vec3 tankAt = Vec(*tank, "position");
    const glm::vec3 playerAt = Vec(*player, "position");
    EXPECT_GT(tankAt.z, 18.0f);
    EXPECT_LT(tankAt.z, 26.0f);
    EXPECT_NEAR(tankAt.x, 0.0f, 0.1f);
    EXPECT_TRUE(player->at("activeSelf").get<bool>());
    EXPECT_LT(glm::distance(playerAt, tankAt), 5.0f);
    EXPECT_GT(std::abs(playerAt.x - tankAt.x), 2.0f) << "the player stands inside the tank";
    EXPECT_GE(playerAt.y, tankAt.y);
}
