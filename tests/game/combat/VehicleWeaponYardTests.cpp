// The shipped vehicle weapons: the tank's laser and minigun and the war robot's pack, laser and
// third weapon, each passing its content check, the beam's textures and the bullet's body; the
// yard's target dummy straight ahead of the tank's laser. And the program itself, run headless:
// a click on the mount button and the first vehicle-weapon joystick held for 3 s burn the dummy
// away, while the dummy stays in a run without input.
#include "engine/content/Content.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/GameTestSupport.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/health/Health.h"
#include "game/combat/vehicleweapons/VehicleWeaponController.h"
#include "game/combat/vehicleweapons/VehicleWeaponPack.h"
#include "game/combat/vehicleweapons/VehicleWeapon_Laser.h"
#include "game/combat/vehicleweapons/VehicleWeapon_MiniGun.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
using namespace game;

namespace {

class ShippedVehicleWeapons : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
    }
    void TearDown() override {
        GameTest::TearDown();
        Content::ClearCache();
        PhysicsLayers::Reset();
    }
    // The weapons of a vehicle template, with the template kept alive.
    const VehicleWeaponController* Controller(const char* vehicle) {
        Template = Content::LoadTemplate(std::string("Prefabs/Vehicles/") + vehicle);
        if (!Template) return nullptr;
        return Template->GetComponent<VehicleWeaponController>();
    }
    void ExpectLaser(const VehicleWeapon_Laser& laser) {
        EXPECT_TRUE(laser.Validate("laser"));
        ASSERT_NE(laser.hitEffect.Get(), nullptr);
        // Its hit effect is below the weapon, so the weapon's own effects include it.
        EXPECT_TRUE(laser.hitEffect->GetTransform()->IsChildOf(*laser.GetTransform()));
        LineRenderer* line = laser.lineRenderer.Get();
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->Enabled()) << "the beam is off until it fires";
        const Material& material = *line->SharedMaterial();
        EXPECT_FALSE(material.MainTexture().File.IsEmpty());
        ASSERT_NE(material.FindTexture("_Noise"), nullptr);
        EXPECT_FALSE(material.FindTexture("_Noise")->File.IsEmpty());
    }
    void ExpectMiniGun(const VehicleWeapon_MiniGun& gun) {
        EXPECT_TRUE(gun.Validate("minigun"));
        const GameObject* bullet = gun.bulletPrefab.Get();
        ASSERT_NE(bullet, nullptr);
        const Rigidbody* body = bullet->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_NE(bullet->GetComponent<CollisionCollector>(), nullptr) << "impacts need a collector";
        // Its layer hits what stands about (Default) but passes the driver.
        const uint32_t mask = static_cast<uint32_t>(Helper::CalculateLayerMask(bullet->Layer(), false));
        EXPECT_NE(mask & 1u, 0u);
        EXPECT_EQ(mask & (1u << PhysicsLayers::Current().NameToLayer("Player")), 0u);
    }

    ObjRef<GameObject> Template;
};

TEST_F(ShippedVehicleWeapons, TheTankFiresALaserAndAMiniGun) {
    const VehicleWeaponController* controller = Controller("Tank");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->WeaponsCount(), 2);
    const auto* laser = dynamic_cast<const VehicleWeapon_Laser*>(controller->weapons[0].Get());
    const auto* gun = dynamic_cast<const VehicleWeapon_MiniGun*>(controller->weapons[1].Get());
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(gun, nullptr);
    ExpectLaser(*laser);
    ExpectMiniGun(*gun);
}

TEST_F(ShippedVehicleWeapons, TheWarRobotFiresAPackOfTwoMiniGunsALaserAndCarriesAThirdWeapon) {
    const VehicleWeaponController* controller = Controller("WarRobot");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->WeaponsCount(), 3);
    const auto* pack = dynamic_cast<const VehicleWeaponPack*>(controller->weapons[0].Get());
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->weapons.size(), 2u);
    for (const auto& member : pack->weapons) {
        const auto* gun = dynamic_cast<const VehicleWeapon_MiniGun*>(member.Get());
        ASSERT_NE(gun, nullptr);
        ExpectMiniGun(*gun);
    }
    EXPECT_NE(pack->weapons[0].Get(), pack->weapons[1].Get());
    const auto* laser = dynamic_cast<const VehicleWeapon_Laser*>(controller->weapons[1].Get());
    ASSERT_NE(laser, nullptr);
    ExpectLaser(*laser);
    EXPECT_NE(controller->weapons[2].Get(), nullptr);
}

TEST_F(ShippedVehicleWeapons, TheYardsDummyHangsStraightAheadOfTheTanksLaserWithinTwentyMetres) {
    const nlohmann::json scene = nlohmann::json::parse(
        std::ifstream(std::string(SANDBOX_SOURCE_DIR) + "/content/Scenes/Map_Vehicles.json"));
    nlohmann::json dummy, tankObject;
    for (const auto& object : scene.at("objects")) {
        if (object.value("name", "") == "TargetDummy") dummy = object;
        if (object.value("name", "") == "Tank") tankObject = object;
    }
    ASSERT_FALSE(dummy.is_null());
    ASSERT_FALSE(tankObject.is_null());
    const auto vec = [](const nlohmann::json& v) { return glm::vec3(v[0], v[1], v[2]); };
    bool health = false, collector = false;
    for (const auto& component : dummy.at("components")) {
        health |= component.at("$type") == "Health" && component.value("_maxHp", 0.0f) == 10.0f;
        collector |= component.at("$type") == "CollisionCollector";
    }
    EXPECT_TRUE(health);
    EXPECT_TRUE(collector);

    const VehicleWeaponController* controller = Controller("Tank");
    ASSERT_NE(controller, nullptr);
    // The template's root stands at its origin and the yard places the tank unturned.
    const auto* laser = controller->weapons[0].Get();
    ASSERT_NE(laser, nullptr);
    const glm::vec3 origin = vec(tankObject.at("position")) + laser->GetTransform()->Position();
    const glm::vec3 forward = laser->GetTransform()->Forward();
    const glm::vec3 centre = vec(dummy.at("position"));
    const glm::vec3 half = vec(dummy.at("scale")) * 0.5f;
    // The beam meets the dummy's near face inside it.
    const float along = (centre.z - half.z - origin.z) / forward.z;
    ASSERT_GT(along, 0.0f);
    EXPECT_LT(along, 20.0f);
    const glm::vec3 at = origin + forward * along;
    EXPECT_LT(std::abs(at.x - centre.x), half.x);
    EXPECT_LT(std::abs(at.y - centre.y), half.y);
}

// Runs the yard headless for `frames` frames of 1/64 s with the script and returns the dump.
nlohmann::json RunYard(const std::string& name, const std::string& script, int frames) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sandbox-yard-weapons-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dump = (dir / "dump.json").string();
    const std::string path = (dir / "script.json").string();
    std::ofstream(path) << script;
    const std::string command = std::string(std::getenv("SANDBOX_TEST_BIN_DIR")) +
                                "/app/sandbox --headless --frames " + std::to_string(frames) +
                                " --dt 0.015625 --scene Map_Vehicles --content " + SANDBOX_SOURCE_DIR +
                                "/content --data-dir " + (dir / "data").string() + " --dump-scene " + dump +
                                " --input-script " + path + " > " + (dir / "out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return nlohmann::json::parse(std::ifstream(dump));
}

bool HasObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& object : dump.at("objects"))
        if (object.at("path") == path) return true;
    return false;
}

TEST(VehicleWeaponYard, HoldingTheFirstVehicleWeaponJoystickInTheTankBurnsTheDummyAway) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    // The mount button sits 420 px left of and 380 px above the screen's bottom-right corner, the
    // first vehicle-weapon joystick 640 px above; held from frame 20 for 192 frames (3 s).
    const nlohmann::json fired = RunYard("fire", R"([
        {"frame": 10, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "down"}},
        {"frame": 11, "pointer": {"id": 0, "x": 1500, "y": 380, "phase": "up"}},
        {"frame": 20, "pointer": {"id": 0, "x": 1500, "y": 640, "phase": "down"}},
        {"frame": 212, "pointer": {"id": 0, "x": 1500, "y": 640, "phase": "up"}}
    ])",
                                         230);
    EXPECT_FALSE(HasObject(fired, "TargetDummy"));
    EXPECT_TRUE(HasObject(fired, "Tank"));

    const nlohmann::json idle = RunYard("idle", "[]", 230);
    EXPECT_TRUE(HasObject(idle, "TargetDummy"));
}

}  // namespace
