// The shipped war robot driven on a small world through the control system: the first joystick
// fires both guns of its pack together, the second its laser, and its third weapon never fires.
#include "VehicleWeaponTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/render/LineRenderer.h"
#include "game/GameModule.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/combat/vehicleweapons/VehicleWeaponControlSystem.h"
#include "game/combat/vehicleweapons/VehicleWeaponController.h"
#include "game/combat/vehicleweapons/VehicleWeapon_Laser.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/frame/utils/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Fires the weapons of the real war robot prefab and observes them from outside: bullets through
// their projectile entities, the laser through its line renderer. Each Step writes the joysticks,
// runs the control system, runs the frame in which the weapons act, and then moves a test clock
// on. NewBullets remembers the entities it has reported, so it is called after each step whose
// shots matter.
class ShippedWarRobot : public VehicleWeaponTest {
protected:
    void SetUp() override {
        VehicleWeaponTest::SetUp();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
        Shared->EventsBus->NewEventSingleton<PlayerInputData>() = PlayerInputData{};
        Systems->Add<VehicleWeaponControlSystem>();
        Systems->Init();
        // Each frame a shot is due again.
        TimeManager::SetNow([this] { return _now; });
    }
    void TearDown() override {
        // The clock function captures this fixture, so it must be removed before the fixture is
        // destroyed. The content cache and physics layers are reset as well, so that later tests
        // do not inherit them.
        TimeManager::SetNow(nullptr);
        VehicleWeaponTest::TearDown();
        Content::ClearCache();
        PhysicsLayers::Reset();
    }
    void Step(bool first, bool second) {
        PlayerInputData& input = Shared->EventsBus->NewEventSingleton<PlayerInputData>();
        input.joystickVehicleWeapon1 = {first, {0.0f, 0.0f}};
        input.joystickVehicleWeapon2 = {second, {0.0f, 0.0f}};
        // The systems switch the weapons; the weapons act in the frame's updates.
        Systems->Run();
        Frame();
        // Far more than the 1/64 s the frame itself simulates. It is added after the frame, so the
        // time stays fixed within a step.
        _now += std::chrono::milliseconds(110);
    }
    // Where the bullets launched since the last call left from, in the robot's own space.
    std::vector<glm::vec3> NewBullets(const Transform& robot) {
        std::vector<glm::vec3> starts;
        auto& movements = World().GetPool<ProjectilePhysicsMovement>();
        for (int e : World().Filter<ProjectilePhysicsMovement>().End())
            if (_seen.insert(e).second)
                starts.push_back(robot.InverseTransformPoint(movements.Get(e).StartPosition));
        return starts;
    }

private:
    std::set<int> _seen;
    // About 57 years past the clock's zero point, so a last-shot time still at zero would lie far
    // in the past.
    TimeManager::Clock::time_point _now = TimeManager::Clock::time_point{} + std::chrono::hours(500'000);
};

TEST_F(ShippedWarRobot, TheFirstJoystickFiresBothPackGunsTheSecondTheLaserAndTheThirdWeaponNever) {
    const ObjRef<GameObject> prefab = Content::LoadTemplate("Prefabs/Vehicles/WarRobot");
    ASSERT_TRUE(prefab);
    GameObject* robot = Instantiate(prefab.Get(), glm::vec3(0.0f), Quat::Identity());
    ASSERT_NE(robot, nullptr);
    // Kinematic, so gravity and forces cannot move the robot between steps.
    robot->GetComponent<Rigidbody>()->SetIsKinematic(true);
    EcsFactory::RegisterInEcs(robot, World());
    auto* controller = robot->GetComponent<VehicleWeaponController>();
    ASSERT_NE(controller, nullptr);
    World().GetPool<PlayerInside>().Add(controller->EcsEntity());
    const auto* laser = dynamic_cast<const VehicleWeapon_Laser*>(controller->weapons[1].Get());
    ASSERT_NE(laser, nullptr);
    // An idle step gives the new robot its first updates before any weapon is switched on.
    Step(false, false);

    Step(true, false);
    std::vector<glm::vec3> shots = NewBullets(*robot->GetTransform());
    ASSERT_EQ(shots.size(), 2u) << "one bullet from each gun of the pack";
    // Guns mirrored about the robot's middle, say at x = -1 and 1, add up to 0. Two shots from the
    // middle would too, hence the next check.
    EXPECT_NEAR(shots[0].x + shots[1].x, 0.0f, 1e-3f);
    EXPECT_GT(std::abs(shots[0].x), 0.5f) << "from the arms, not the middle";
    EXPECT_FALSE(laser->lineRenderer->Enabled());
    Step(true, false);
    EXPECT_EQ(NewBullets(*robot->GetTransform()).size(), 2u);

    Step(false, true);
    EXPECT_TRUE(NewBullets(*robot->GetTransform()).empty()) << "the pack stops and the roof pod stays silent";
    EXPECT_TRUE(laser->lineRenderer->Enabled());
    // Both joysticks together still give two bullets, so the third weapon stays silent here as
    // well.
    Step(true, true);
    EXPECT_EQ(NewBullets(*robot->GetTransform()).size(), 2u);
    Step(false, false);
    // The beam goes out in the very step of the release, because the switch comes before the
    // weapons' update.
    EXPECT_FALSE(laser->lineRenderer->Enabled());
}

}  // namespace
