// Switching vehicle weapons from the two vehicle-weapon joysticks through the control system:
// which weapons follow which joystick, the battle-mode request, packs, weapons beyond the second,
// vehicles nobody drives; and the number of weapons the HUD reads after mounting.
#include "../VehicleTestSupport.h"
#include "VehicleSystemsTestSupport.h"
#include "VehicleWeaponTestSupport.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/combat/vehicleweapons/VehicleWeaponControlSystem.h"
#include "game/combat/vehicleweapons/VehicleWeaponController.h"
#include "game/combat/vehicleweapons/VehicleWeaponPack.h"
#include "game/meta/ingame/UIEventPlayerState.h"
#include "game/meta/ingame/UIStateConditions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Feeds joystick states to the vehicle-weapon control system and checks what reaches the weapons.
// ArmedVehicle builds and registers a vehicle, Hold writes the shared input, and
// StepAndTakeRequests runs one frame and counts the battle-mode requests, while the recording
// weapons keep the last value and the number of writes. Input persists between steps until the
// next Hold. The second fixture goes through real mounting instead and reads the weapon count that
// arrives in the HUD state by events.
class VehicleWeaponControl : public VehicleWeaponTest {
protected:
    void SetUp() override {
        VehicleWeaponTest::SetUp();
        Shared->EventsBus->NewEventSingleton<PlayerInputData>() = PlayerInputData{};
        Systems->Add<VehicleWeaponControlSystem>();
        Systems->Init();
    }

    // A vehicle object with a controller listing `count` recording weapons (each on a child), driven
    // or not; `build` may change the list before the object is registered.
    VehicleWeaponController* ArmedVehicle(int count, bool driven, std::vector<RecordingWeapon*>& weapons) {
        GameObject* object = Box("Vehicle", glm::vec3(0.0f), 0.0f);
        auto* controller = object->AddComponent<VehicleWeaponController>();
        for (int i = 0; i < count; ++i) {
            GameObject* child = GameObject::Create("Weapon " + std::to_string(i));
            child->GetTransform()->SetParent(object->GetTransform(), false);
            weapons.push_back(child->AddComponent<RecordingWeapon>());
            controller->weapons.emplace_back(weapons.back());
        }
        EcsFactory::RegisterInEcs(object, World());
        // Being driven is just this tag on the controller's entity, so no driver or mount press is
        // needed. It comes after registration, which gives the controller its entity.
        if (driven) World().GetPool<PlayerInside>().Add(controller->EcsEntity());
        return controller;
    }
    // Replaces both joysticks together. The first is held without any deflection and still has to
    // fire its weapon, so the held flag decides and not the direction.
    void Hold(bool first, bool second) {
        PlayerInputData& input = Shared->EventsBus->NewEventSingleton<PlayerInputData>();
        input.joystickVehicleWeapon1 = {first, {0.0f, 0.0f}};
        input.joystickVehicleWeapon2 = {second, {0.3f, -0.2f}};
    }
    // One frame of the systems; the battle-mode requests it raised, taken out as the pipeline does.
    int StepAndTakeRequests() {
        Frame();
        Systems->Run();
        int count = 0;
        for (int e : World().Filter<TryStartBattleMode>().End()) {
            // Requests are deleted as they are counted; otherwise one left from an earlier step
            // would be counted again in the next.
            World().GetPool<TryStartBattleMode>().Del(e);
            ++count;
        }
        return count;
    }
};

TEST_F(VehicleWeaponControl, EachOfTheFirstTwoWeaponsFollowsItsJoystickAndAnyHeldOneAsksForBattle) {
    std::vector<RecordingWeapon*> weapons;
    ArmedVehicle(3, true, weapons);
    struct Case {
        const char* Name;
        bool First, Second;
        bool FirstFires, SecondFires;
        int Requests;
    };
    // The rows run in order on the same weapons. The last follows "both", so it shows two firing
    // weapons being switched off, and "both" expects one request rather than one per joystick.
    const Case cases[] = {
        {"nothing held", false, false, false, false, 0}, {"only the second", false, true, false, true, 1},
        {"only the first", true, false, true, false, 1}, {"both", true, true, true, true, 1},
        {"let go", false, false, false, false, 0},
    };
    // Writes is never reset, so it must equal the steps taken so far: 1 after the first row, 5
    // after the last.
    int frames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Hold(c.First, c.Second);
        EXPECT_EQ(StepAndTakeRequests(), c.Requests);
        ++frames;
        EXPECT_EQ(weapons[0]->IsFire, c.FirstFires);
        EXPECT_EQ(weapons[1]->IsFire, c.SecondFires);
        // Written every frame of the ride, held or not.
        EXPECT_EQ(weapons[0]->Writes, frames);
        EXPECT_EQ(weapons[1]->Writes, frames);
        EXPECT_EQ(weapons[2]->Writes, 0) << "a third weapon is never switched";
    }
}

TEST_F(VehicleWeaponControl, APackAsTheFirstWeaponFiresAllItsMembersWithTheFirstJoystick) {
    std::vector<RecordingWeapon*> weapons;
    // The vehicle is registered with an empty list and the pack is added afterwards, so the step
    // has to see the list as it stands at that moment.
    VehicleWeaponController* controller = ArmedVehicle(0, true, weapons);
    GameObject* object = controller->GetGameObject();
    auto* pack = object->AddComponent<VehicleWeaponPack>();
    std::vector<RecordingWeapon*> members;
    for (int i = 0; i < 2; ++i) {
        members.push_back(object->AddComponent<RecordingWeapon>());
        pack->weapons.emplace_back(members.back());
    }
    pack->weapons.emplace_back(pack);  // listing itself switches it once, not forever
    // An empty entry must be passed over without stopping the pack.
    pack->weapons.emplace_back(nullptr);
    controller->weapons.emplace_back(pack);

    Hold(true, false);
    EXPECT_EQ(StepAndTakeRequests(), 1);
    for (RecordingWeapon* member : members) {
        EXPECT_TRUE(member->IsFire);
        // Exactly one write: the pack's entry for itself must not pass the value on to its members
        // a second time.
        EXPECT_EQ(member->Writes, 1);
    }
    // The pack is at index 0 and now gets false from the first joystick, which it hands to both
    // members. Index 1 does not exist, so the second joystick has nothing to switch.
    Hold(false, true);
    EXPECT_EQ(StepAndTakeRequests(), 1) << "one weapon, and the second joystick still asks for battle";
    for (RecordingWeapon* member : members) EXPECT_FALSE(member->IsFire);
}

TEST_F(VehicleWeaponControl, WeaponsOfAVehicleNobodyDrivesKeepTheirLastValue) {
    std::vector<RecordingWeapon*> driven, parked;
    VehicleWeaponController* ride = ArmedVehicle(2, true, driven);
    // Same place, same weapons and same input as the first vehicle; only the PlayerInside tag
    // differs.
    ArmedVehicle(2, false, parked);
    Hold(true, true);
    EXPECT_EQ(StepAndTakeRequests(), 1) << "only the driven vehicle asks";
    EXPECT_TRUE(driven[0]->IsFire);
    EXPECT_EQ(parked[0]->Writes + parked[1]->Writes, 0);

    // The driver gets out while holding both: nothing switches the weapons off.
    World().GetPool<PlayerInside>().Del(ride->EcsEntity());
    Hold(false, false);
    EXPECT_EQ(StepAndTakeRequests(), 0);
    EXPECT_TRUE(driven[0]->IsFire);
    EXPECT_TRUE(driven[1]->IsFire);
    // Still the single write from the ride. A system that kept serving the vehicle would have
    // written false and made it 2.
    EXPECT_EQ(driven[0]->Writes, 1);
}

// The HUD's weapon count comes from the mounted vehicle's controller.
class VehicleWeaponCount : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Facade::SharedData = Shared;
        State.RegisterEvents();
    }
    // Undone in reverse order, so State stops listening while the base fixture is still set up.
    void TearDown() override {
        State.UnregisterEvents();
        VehicleTest::TearDown();
    }
    UIEventPlayerState State;
};

TEST_F(VehicleWeaponCount, MountingAnArmedVehicleShowsItsWeaponsAndAnUnarmedOneNone) {
    TestVehicle* armed = MakeVehicle<TestVehicle>(
        "Armed", {0, 0, 0}, 4.0f, VehicleZoneCheckSystem::vehicleEnterZoneTag, true,
        [](TestVehicle& vehicle) {
            // Added through the build hook so that the controller exists before the vehicle is
            // registered. Two empty slots are enough, because the count expected below is the
            // length of the list, not the number of usable weapons.
            auto* controller = vehicle.GetGameObject()->AddComponent<VehicleWeaponController>();
            controller->weapons.resize(2);
        });
    // A 4 m zone reaches 2 m from its vehicle's centre, so at 20 m apart the driver is in only one
    // zone at a time.
    MakeVehicle<TestVehicle>("Unarmed", {20, 0, 0});
    VehicleDriver* driver = Driver({0, 0, 0});
    // Frames before the press let the trigger contact be reported and handled by the zone check.
    Step(2);
    Press();
    ASSERT_EQ(driver->VehicleControlled(), armed);
    EXPECT_EQ(State.VehicleWeapons, 2);
    // The HUD shows one joystick per weapon.
    const auto present = [&](int n) {
        // n counts from 1: with two weapons, 1 and 2 are present and 3 is not.
        UIState::IsVehicleWeaponPresent condition;
        condition.n = n;
        return condition.IsDone(State);
    };
    EXPECT_TRUE(present(1));
    EXPECT_TRUE(present(2));
    EXPECT_FALSE(present(3));
    // The second press gets the driver out, which must clear the count.
    Press();
    EXPECT_EQ(State.VehicleWeapons, 0);
    EXPECT_FALSE(present(1));

    driver->GetTransform()->SetPosition({20, 0, 0});
    Step(2);
    Press();
    ASSERT_NE(driver->VehicleControlled(), nullptr);
    EXPECT_NE(driver->VehicleControlled(), armed);
    // Zero while IsVehicle is true: riding an unarmed vehicle differs from standing outside one.
    EXPECT_EQ(State.VehicleWeapons, 0);
    EXPECT_TRUE(State.IsVehicle);
}

}  // namespace
