// The HUD's vehicle conditions over the player's state: near a vehicle, driving, driving a kind,
// and the Or, And and Not that the in-game screen combines them with.
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneTestSupport.h"
#include "game/GameModule.h"
#include "game/combat/vehicles/Vehicle_Car.h"
#include "game/combat/vehicles/Vehicle_Helicopter.h"
#include "game/combat/vehicles/Vehicle_SpaceShip.h"
#include "game/meta/ingame/UIStateConditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;

namespace {

// Fixture that boots an empty scene with the game's types registered, so that conditions can be
// made by name and tried against a hand-filled player state.
class VehicleHudConditions : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The registry creates a condition from its registered name, so this has to run before the
        // first Make.
        RegisterGameTypes();
        BootEmpty();
    }
    // A condition made by its content name, as the screen's configuration makes it.
    static std::unique_ptr<UIStateCondition> Make(const std::string& name) {
        // Callers pass the short name and the prefix is added here: "IsVehicle" is looked up as
        // "UIState.IsVehicle".
        auto condition = TypeRegistry::Instance().Create<UIStateCondition>("UIState." + name);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(condition, nullptr) << name;
        return condition;
    }
};

}  // namespace

TEST_F(VehicleHudConditions, EachConditionReadsTheNearDrivenAndKindStateOfThePlayer) {
    GameObject* object = GameObject::Create("Helicopter");
    Vehicle* helicopter = object->AddComponent<Vehicle_Helicopter>();
    struct Case {
        const char* Name;
        bool Near;
        bool Driving;
        bool NearVehicle, InVehicle, InHelicopter, InCar, InShip;
    };
    // The second row carries a helicopter reference yet expects InHelicopter to be false: a kind
    // condition needs driving as well as the matching type.
    const Case cases[] = {
        {"on foot", false, false, false, false, false, false, false},
        {"only near the helicopter", true, false, true, false, false, false, false},
        {"driving the helicopter", false, true, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UIEventPlayerState state;
        state.IsNearVehicle = c.Near;
        state.IsVehicle = c.Driving;
        // On foot the reference stays unset, so the kind conditions are also evaluated with no
        // vehicle at all.
        if (c.Near || c.Driving) state.Vehicle = ObjRef<Vehicle>(helicopter);
        EXPECT_EQ(Make("IsNearVehicle")->IsDone(state), c.NearVehicle);
        EXPECT_EQ(Make("IsVehicle")->IsDone(state), c.InVehicle);
        EXPECT_EQ(Make("IsVehicle_Helicopter")->IsDone(state), c.InHelicopter);
        EXPECT_EQ(Make("IsVehicle_Car")->IsDone(state), c.InCar);
        EXPECT_EQ(Make("IsVehicle_SpaceShip")->IsDone(state), c.InShip);
    }
}

TEST_F(VehicleHudConditions, OrAndAndNotCombineTheirEntriesInOrder) {
    UIEventPlayerState near;
    near.IsNearVehicle = true;
    // Generic over the target because Or and And are separate types with a _conditions list each.
    // Every call makes new conditions, as a unique_ptr cannot sit in both lists.
    auto list = [](std::initializer_list<const char*> names, auto& into) {
        for (const char* name : names) into._conditions.push_back(Make(name));
    };
    struct Case {
        const char* Name;
        std::initializer_list<const char*> Entries;
        bool Or;
        bool And;
    };
    // With no entries Or is false and And is true. The third row puts the failing entry first, so
    // Or has to look past it to the one that holds.
    const Case cases[] = {
        {"empty", {}, false, true},
        {"one holds", {"IsNearVehicle"}, true, true},
        {"one of two holds", {"IsVehicle", "IsNearVehicle"}, true, false},
        {"none holds", {"IsVehicle", "IsVehicle_Car"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UIState::Or anyOf;
        UIState::And allOf;
        list(c.Entries, anyOf);
        list(c.Entries, allOf);
        EXPECT_EQ(anyOf.IsDone(near), c.Or);
        EXPECT_EQ(allOf.IsDone(near), c.And);
    }
    // Not wraps a single condition. The default state at the end has no vehicle near, so the
    // inverted result there is true.
    UIState::Not notNear;
    notNear._condition = Make("IsNearVehicle");
    EXPECT_FALSE(notNear.IsDone(near));
    EXPECT_TRUE(notNear.IsDone(UIEventPlayerState{}));
}
