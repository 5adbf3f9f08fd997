// The HUD's conditions over the player's state, made by their content names: the combinators
// and where they stop, the vehicle kinds by class, the weapon kinds and the vehicle weapons.
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneTestSupport.h"
#include "game/GameModule.h"
#include "game/combat/vehicles/Vehicle_Car.h"
#include "game/combat/vehicles/Vehicle_Helicopter.h"
#include "game/meta/ingame/UIStateConditions.h"
#include "game/meta/ingame/UI_Ingame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;

namespace {

// A car of a kind the screen was never told of: it must still count as a car.
class RaceCar : public Vehicle_Car {};

// Answers a fixed verdict and counts how often it was asked.
class Probe : public UIStateCondition {
public:
    // The counter belongs to the caller and must outlive the probe. Holding it by reference is
    // also what lets the const IsDone raise it, and keeps the count readable once the probe has
    // been moved into a list.
    Probe(bool verdict, int& asked) : _verdict(verdict), _asked(asked) {}
    bool IsDone(const UIEventPlayerState&) const override {
        ++_asked;
        return _verdict;
    }

private:
    bool _verdict;
    int& _asked;
};

class UIStateConditions : public engine::test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Conditions are created by name from the type registry, so the game's types must be
        // registered before the first call to Make.
        RegisterGameTypes();
        BootEmpty();
    }
    static std::unique_ptr<UIStateCondition> Make(const std::string& name) {
        auto condition = TypeRegistry::Instance().Create<UIStateCondition>("UIState." + name);
        EXPECT_NE(condition, nullptr) << name;
        return condition;
    }
    // Make reports an unknown name as a failed expectation but still returns null, so the pointer
    // is checked here and the test goes on with false.
    static bool Holds(const std::string& name, const UIEventPlayerState& state) {
        auto condition = Make(name);
        return condition && condition->IsDone(state);
    }
};

}  // namespace

TEST_F(UIStateConditions, EmptyListsGiveTheirNeutralVerdictAndFullOnesStopAtTheFirstDecisiveEntry) {
    const UIEventPlayerState state;
    // An empty And holds because no entry fails, and an empty Or fails because no entry holds.
    EXPECT_TRUE(Make("And")->IsDone(state));
    EXPECT_FALSE(Make("Or")->IsDone(state));

    struct Case {
        const char* Name;
        bool First, Second;
        bool Verdict;
        int SecondAsked;
    };
    // The second count shows where the evaluation stopped: 0 when the first entry settled the
    // verdict, 1 when the second had to be asked.
    const Case orCases[] = {{"first holds", true, false, true, 0}, {"first fails", false, true, true, 1}};
    for (const Case& c : orCases) {
        SCOPED_TRACE(std::string("Or: ") + c.Name);
        int firstAsked = 0, secondAsked = 0;
        UIState::Or anyOf;
        anyOf._conditions.push_back(std::make_unique<Probe>(c.First, firstAsked));
        anyOf._conditions.push_back(std::make_unique<Probe>(c.Second, secondAsked));
        EXPECT_EQ(anyOf.IsDone(state), c.Verdict);
        EXPECT_EQ(firstAsked, 1);
        EXPECT_EQ(secondAsked, c.SecondAsked);
    }
    // The mirror image of the Or cases: here a failing first entry is the decisive one, and a
    // holding one passes the question on.
    const Case andCases[] = {{"first fails", false, true, false, 0}, {"first holds", true, false, false, 1}};
    for (const Case& c : andCases) {
        SCOPED_TRACE(std::string("And: ") + c.Name);
        int firstAsked = 0, secondAsked = 0;
        UIState::And allOf;
        allOf._conditions.push_back(std::make_unique<Probe>(c.First, firstAsked));
        allOf._conditions.push_back(std::make_unique<Probe>(c.Second, secondAsked));
        EXPECT_EQ(allOf.IsDone(state), c.Verdict);
        EXPECT_EQ(firstAsked, 1);
        EXPECT_EQ(secondAsked, c.SecondAsked);
    }
}

TEST_F(UIStateConditions, VehicleKindsAreTestedByClassAndOnlyWhileDriving) {
    Vehicle* helicopter = GameObject::Create("Helicopter")->AddComponent<Vehicle_Helicopter>();
    Vehicle* raceCar = GameObject::Create("RaceCar")->AddComponent<RaceCar>();
    struct Case {
        const char* Name;
        Vehicle* Ridden;
        bool Near, Driving;
        bool Helicopter, Car, Armor;
    };
    // The first row sets the vehicle but not the driving flag, and the last sets the flag without
    // a vehicle; neither is enough alone. The race car has to count as a car through its base
    // class, so a comparison of exact types would fail the third row.
    const Case cases[] = {
        {"near a helicopter only", helicopter, true, false, false, false, false},
        {"driving the helicopter", helicopter, false, true, true, false, false},
        {"driving a class derived from the car", raceCar, false, true, false, true, false},
        {"driving flag without a vehicle", nullptr, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UIEventPlayerState state;
        state.IsNearVehicle = c.Near;
        state.IsVehicle = c.Driving;
        state.Vehicle = ObjRef<Vehicle>(c.Ridden);
        EXPECT_EQ(Holds("IsVehicle_Helicopter", state), c.Helicopter);
        EXPECT_EQ(Holds("IsVehicle_Car", state), c.Car);
        EXPECT_EQ(Holds("IsVehicle_Armor", state), c.Armor);
    }
}

TEST_F(UIStateConditions, WeaponKindsFollowTheLastEquipNumberAndVehicleWeaponsCountUp) {
    // The position in this array is the weapon number its condition answers to. Number 0 means
    // nothing is equipped and has no condition, so the loop over kinds starts at 1 and never uses
    // the null.
    const char* kinds[] = {nullptr, "IsShootableWeaponEquiped", "IsMeleeWeaponEquiped", "IsToolEquiped",
                           "IsDetonatorEquiped"};
    UIState::IsWeaponEquiped tool;
    // The general condition with its id set to 3 must agree with the named tool condition for each
    // number, including those where both are false.
    tool.id = 3;
    for (int id = 0; id <= 4; ++id) {
        SCOPED_TRACE("WeaponID " + std::to_string(id));
        UIEventPlayerState state;
        state.WeaponID = id;
        EXPECT_EQ(Holds("HasEquipWeapon", state), id > 0);
        EXPECT_EQ(tool.IsDone(state), Holds("IsToolEquiped", state));
        for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(Holds(kinds[kind], state), kind == id) << kinds[kind];
    }

    UIState::IsVehicleWeaponPresent two;
    two.n = 2;
    struct Case {
        int Weapons;
        bool Holds;
    };
    // The condition asks for at least n weapons, not exactly n: with n = 2, one weapon is too few,
    // while two and three both hold.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        UIEventPlayerState state;
        state.IsVehicle = true;
        state.VehicleWeapons = c.Weapons;
        EXPECT_EQ(two.IsDone(state), c.Holds) << c.Weapons << " weapons";
    }
    UIEventPlayerState selecting;
    selecting.IsObjectSelect = true;
    EXPECT_TRUE(Holds("IsObjectSelect", selecting));
    EXPECT_FALSE(Holds("IsObjectSelect", UIEventPlayerState{}));
}

TEST_F(UIStateConditions, NotWithoutItsInnerConditionNeverHoldsAndTheContentCheckNamesTheRecord) {
    // Negating a missing condition could be taken as true; the rule is that it fails, so an
    // incomplete record does not show its element.
    UIState::Not broken;
    EXPECT_FALSE(broken.IsDone(UIEventPlayerState{}));

    UI_Ingame* screen = GameObject::Create("UI_Ingame")->AddComponent<UI_Ingame>();
    screen->conditionVisibility.resize(2);
    screen->conditionVisibility[0].condition = Make("IsVehicle");
    auto onFoot = std::make_unique<UIState::And>();
    // The fault is put one level down, inside an And in the second record, so the check has to
    // walk into nested conditions to find it. The first record is complete and must add no line to
    // the log.
    onFoot->_conditions.push_back(std::make_unique<UIState::Not>());
    screen->conditionVisibility[1].condition = std::move(onFoot);

    LogCapture log;
    EXPECT_FALSE(screen->Validate(std::string_view("UI/UI_Ingame.json: UI_Ingame (UI_Ingame)")));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text,
              "UI/UI_Ingame.json: UI_Ingame (UI_Ingame): conditionVisibility[1].condition._conditions[0]; "
              "_condition is null");

    // With the broken record gone the same screen passes, so the earlier refusal came from that
    // record alone.
    screen->conditionVisibility.pop_back();
    EXPECT_TRUE(screen->Validate(std::string_view("UI/UI_Ingame.json")));
}
