// Getting in and out of vehicles through the zone check and mount systems: the mount press, the
// driver's and the vehicle's states, the zone events, two zones at once, a vehicle destroyed
// while driven, the zone mark that must not outlive the ride, and the mount listeners.
#include "VehicleSystemsTestSupport.h"
#include "game/characters/units/Pet.h"
#include "game/combat/vehicles/Vehicle_Turret.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// A part of a vehicle told about its driver: it notes what it heard and whether the vehicle had
// its driver at that moment.
class MountNotes : public Component, public IVehiclePlayerMountListener {
public:
    // Kept in the order heard, so a test can compare whole rides, including a repeated or missing
    // call.
    std::vector<std::string> Heard;
    void OnPlayerMount() override { Note("mount"); }
    void OnPlayerUnmount() override { Note("unmount"); }

private:
    // Looks the vehicle up through the parents at each call, so the note shows the driver as it is
    // at that moment. "free" stands both for a vehicle without a driver and for no vehicle found.
    void Note(const char* what) {
        const Vehicle* vehicle = GetComponentInParent<Vehicle>();
        Heard.push_back(std::string(what) + (vehicle && vehicle->Driver() ? " driven" : " free"));
    }
};

// The tests share one pattern. They place a vehicle and a driver, Step so that physics can report
// the zone overlap and the vehicle gets its PlayerNearVehicle mark, then Press to get in or out.
// The mark links the two halves: a press mounts a marked vehicle, so a missing Step shows up as a
// failed mount.
class VehicleMount : public VehicleTest {
protected:
    // A turret with its zone and camera; with `exit`, an exit point at that world position.
    Vehicle_Turret* Turret(const std::string& name, glm::vec3 position, const glm::vec3* exit = nullptr) {
        Vehicle_Turret* turret = MakeVehicle<Vehicle_Turret>(name, position);
        if (exit) {
            GameObject* point = GameObject::Create(name + " Exit");
            point->GetTransform()->SetParent(turret->GetTransform(), false);
            // The world position is set after parenting, so the turret's own position does not
            // shift it. The point still moves along with the turret afterwards.
            point->GetTransform()->SetPosition(*exit);
            turret->exitPoint = ObjRef<Transform>(point->GetTransform());
        }
        return turret;
    }
    // A registered pet object.
    GameObject* PetObject() {
        GameObject* pet = GameObject::Create("Pet");
        pet->AddComponent<Pet>();
        // Registration gives the pet its entity, so systems that work on entities can find it.
        EcsFactory::RegisterInEcs(pet, World());
        return pet;
    }
    // A trigger event as a collector raises it, seen by `first`, about `collider` of `other`.
    void RaiseTrigger(PhysicTriggerData::Mode mode, CollisionCollector* first, CollisionCollector* other,
                      Collider* collider) {
        // The event is a component on an entity of its own, carrying both the collectors and their
        // entities. It stays until it is cleared, so whoever raises one must also call
        // ClearEvents.
        PhysicTriggerData& data = World().GetPool<PhysicTriggerData>().Add(World().NewEntity());
        data.mode = mode;
        data.first = first;
        data.other = other;
        data.triggerCollider = collider;
        data.firstEntity.Set(World(), first->EcsEntity());
        data.otherEntity.Set(World(), other->EcsEntity());
    }
    // What one complete ride leaves in analytics, in order. Comparing the whole list also catches
    // an event sent twice.
    static std::vector<AnalyticsRawEvent> EnterAndExit() {
        return {{"Vehicle enter", {}}, {"Vehicle exit", {{"source", std::string("unmount")}}}};
    }
};

}  // namespace

TEST_F(VehicleMount, APressAwayFromEveryVehicleDoesNothingAndWhileDrivingItAlwaysUnmounts) {
    Vehicle_Turret* turret = Turret("Turret", {0, 0, 0});
    VehicleDriver* driver = Driver({20, 0, 0});
    // Frames have to pass before the press, otherwise "not near" might just mean that physics had
    // not reported yet.
    Step(2);
    Press();
    EXPECT_EQ(driver->VehicleControlled(), nullptr);
    EXPECT_FALSE(Has("PlayerInVehicle", driver->EcsEntity()));
    EXPECT_TRUE(LocalAnalytics::Events().empty());
    EXPECT_EQ(Sent<UIEvent_VehicleMount>(), 0);

    driver->GetTransform()->SetPosition({1.5f, 0, 0});
    Step(2);
    // Checked before the press, so a zone that failed to report is not mistaken for a failed
    // mount.
    ASSERT_TRUE(Has("PlayerNearVehicle", turret->EcsEntity()));
    Press();
    ASSERT_EQ(driver->VehicleControlled(), turret);
    // Far from any zone now: the press still gets the driver out.
    turret->GetTransform()->SetPosition({200, 0, 0});
    // Lets physics see the turret 200 m away, so that the press cannot lean on an overlap with its
    // zone.
    Step(2);
    Press();
    EXPECT_EQ(driver->VehicleControlled(), nullptr);
    EXPECT_EQ(turret->Driver(), nullptr);
    EXPECT_EQ(LocalAnalytics::Events(), EnterAndExit());
}

TEST_F(VehicleMount, MountingSwitchesTheDriverAndVehicleOverAndUnmountingUndoesAllOfIt) {
    Vehicle_Turret* turret = Turret("Turret", {0, 0, 0});
    VehicleDriver* driver = Driver({1.5f, 0, 0});
    // The pet is there before the press because mounting hides it and unmounting shows it again.
    GameObject* pet = PetObject();
    Step(2);
    Press();
    const int d = driver->EcsEntity();
    const int v = turret->EcsEntity();
    auto* box = driver->GetGameObject()->GetComponent<BoxCollider>();
    auto* body = driver->GetGameObject()->GetComponent<Rigidbody>();
    EXPECT_EQ(driver->VehicleControlled(), turret);
    EXPECT_EQ(turret->Driver(), driver);
    EXPECT_TRUE(turret->HasDriver());
    EXPECT_TRUE(Has("PlayerInVehicle", d));
    EXPECT_TRUE(Has("DisableTarget", d));
    EXPECT_TRUE(Has("PlayerInside", v));
    ASSERT_TRUE(Has("ReplaceTargetSide", v));
    // While driven, the vehicle counts as being on the player's side. The record must go with the
    // driver, which is checked after the second press.
    EXPECT_EQ(World().GetPool<ReplaceTargetSide>().Get(v).side, BattleSide::Player);
    EXPECT_FALSE(box->Enabled());
    // The driver keeps a list of the colliders switched off for the ride, here its one box. That
    // list tells unmounting what to switch back on.
    EXPECT_EQ(driver->colliders.size(), 1u);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(turret->Camera()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(pet->ActiveSelf());
    const std::vector<AnalyticsRawEvent> entered = {{"Vehicle enter", {}}};
    EXPECT_EQ(LocalAnalytics::Events(), entered);
    EXPECT_EQ(Sent<UIEvent_VehicleMount>(), 1);
    EXPECT_EQ(Sent<UIEvent_VehicleUnmount>(), 0);

    // No Step in between: getting out depends on the vehicle being driven, not on a zone mark.
    Press();
    EXPECT_EQ(driver->VehicleControlled(), nullptr);
    EXPECT_EQ(turret->Driver(), nullptr);
    EXPECT_FALSE(turret->HasDriver());
    for (const char* tag : {"PlayerInVehicle", "DisableTarget"}) EXPECT_FALSE(Has(tag, d)) << tag;
    for (const char* tag : {"PlayerInside", "ReplaceTargetSide"}) EXPECT_FALSE(Has(tag, v)) << tag;
    EXPECT_TRUE(box->Enabled());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(driver->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(turret->Camera()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(pet->ActiveSelf());
    EXPECT_EQ(LocalAnalytics::Events(), EnterAndExit());
    // The counts run over the whole test, so a mount count still at 1 shows that the second press
    // did not mount again.
    EXPECT_EQ(Sent<UIEvent_VehicleMount>(), 1);
    EXPECT_EQ(Sent<UIEvent_VehicleUnmount>(), 1);
}

TEST_F(VehicleMount, AColliderThatWasOffBeforeMountingStaysOffAfterwards) {
    Vehicle_Turret* turret = Turret("Turret", {0, 0, 0});
    VehicleDriver* driver = Driver({1.5f, 0, 0});
    // A melee trigger between swings: off, and not the ride's to switch on.
    GameObject* melee = GameObject::Create("Melee");
    // As a child of the driver, the melee box is within reach of a search for the driver's
    // colliders.
    melee->GetTransform()->SetParent(driver->GetTransform(), false);
    auto* meleeBox = melee->AddComponent<BoxCollider>();
    meleeBox->SetIsTrigger(true);
    meleeBox->SetEnabled(false);
    Step(2);
    Press();
    ASSERT_EQ(driver->VehicleControlled(), turret);
    Press();
    ASSERT_EQ(driver->VehicleControlled(), nullptr);
    // The two checks belong together. Switching on every collider would fail the second, and
    // switching on none would fail the first.
    EXPECT_TRUE(driver->GetGameObject()->GetComponent<BoxCollider>()->Enabled());
    EXPECT_FALSE(meleeBox->Enabled());
}

TEST_F(VehicleMount, ZoneEventsCountOnlyForTheDriverTouchingATaggedZoneOfTheVehicle) {
    struct Case {
        const char* Name;
        PhysicTriggerData::Mode Mode;
        bool DriverFirst;  // false: the vehicle heard the driver's collider as the trigger
        bool TaggedZone;
        bool NearBefore;
        bool NearAfter;
        int Messages;
    };
    using M = PhysicTriggerData::Mode;
    // Entering while marked keeps the single mark and leaving while unmarked is harmless, yet both
    // still send their message. An event that fails the driver or tag check changes neither marks
    // nor messages.
    const Case cases[] = {
        {"enter", M::Enter, true, true, false, true, 1},
        {"enter while marked", M::Enter, true, true, true, true, 1},
        {"exit", M::Exit, true, true, true, false, 1},
        {"exit while not marked", M::Exit, true, true, false, false, 1},
        {"the driver's collider as the trigger", M::Enter, false, true, false, false, 0},
        {"a zone with another tag", M::Enter, true, false, false, false, 0},
        {"exit of a zone with another tag", M::Exit, true, false, true, true, 0},
    };
    // Driver and vehicles stand 50 m or more apart, so physics adds no zone events and each case
    // sees just the one raised by hand.
    VehicleDriver* driver = Driver({50, 0, 0});
    Vehicle_Turret* tagged = Turret("Tagged", {0, 0, 0});
    Vehicle_Turret* other = MakeVehicle<Vehicle_Turret>("Other", {-50, 0, 0}, 4.0f, "Untagged");
    auto* driverCollector = driver->GetGameObject()->GetComponent<CollisionCollector>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Vehicle_Turret* vehicle = c.TaggedZone ? tagged : other;
        auto& near = World().GetPool<PlayerNearVehicle>();
        // Marks and messages carry over from the previous case, so both are reset before its state
        // is set up.
        near.DelAll();
        if (c.NearBefore) near.Add(vehicle->EcsEntity());
        Messages.clear();
        auto* vehicleCollector = vehicle->GetGameObject()->GetComponent<CollisionCollector>();
        // The zone is taken as the vehicle's first child, so this depends on the order in which
        // MakeVehicle attaches its parts.
        auto* zone = vehicle->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<BoxCollider>();
        // With the roles swapped the trigger collider is the driver's own box, so the event does
        // not speak of a zone although the same two objects touch.
        if (c.DriverFirst)
            RaiseTrigger(c.Mode, driverCollector, vehicleCollector, zone);
        else
            RaiseTrigger(c.Mode, vehicleCollector, driverCollector,
                         driver->GetGameObject()->GetComponent<BoxCollider>());
        // The systems run directly on the raised event, and it is cleared afterwards so the next
        // case does not handle it again.
        Systems->Run();
        ClearEvents();
        EXPECT_EQ(near.Has(vehicle->EcsEntity()), c.NearAfter);
        EXPECT_EQ(Sent<UIEvent_VehicleZoneChange>(), c.Messages);
    }
}

TEST_F(VehicleMount, OfTwoZonesTheFirstMarkedVehicleInTheFilterIsMounted) {
    Vehicle_Turret* a = Turret("A", {0, 0, 0});
    Vehicle_Turret* b = Turret("B", {1, 0, 0});
    // The driver is equally far from both turrets, so distance cannot decide which one is mounted.
    VehicleDriver* driver = Driver({0.5f, 0, 1.5f});
    Step(2);
    ASSERT_TRUE(Has("PlayerNearVehicle", a->EcsEntity()));
    ASSERT_TRUE(Has("PlayerNearVehicle", b->EcsEntity()));
    // A left and came back: B is now the first one marked.
    auto& near = World().GetPool<PlayerNearVehicle>();
    // Removing and adding the mark again moves A behind B in the filter. The assertion below
    // confirms that order, since the result of the press rests on it.
    near.Del(a->EcsEntity());
    near.Add(a->EcsEntity());
    ASSERT_EQ(*World().Filter<PlayerNearVehicle>().End().begin(), b->EcsEntity());
    Press();
    EXPECT_EQ(driver->VehicleControlled(), b);
    EXPECT_EQ(b->Driver(), driver);
    EXPECT_EQ(a->Driver(), nullptr);
}

TEST_F(VehicleMount, ADrivenVehicleMarkedForDestructionGivesItsDriverBackAndIgnoresThatFramesPress) {
    Vehicle_Turret* turret = Turret("Turret", {0, 0, 0});
    VehicleDriver* driver = Driver({1.5f, 0, 0});
    Step(2);
    Press();
    ASSERT_EQ(driver->VehicleControlled(), turret);
    // Back in the zone for the destruction frame, so that the press would find it.
    World().GetPool<PlayerNearVehicle>().Add(turret->EcsEntity());
    // The destruction mark and the press fall into the same frame. Were the press handled as usual
    // once the driver is out, it could mount the dying vehicle again through the zone mark.
    World().GetPool<GameObjectDestroy>().Add(turret->EcsEntity());
    Press();
    EXPECT_EQ(driver->VehicleControlled(), nullptr);
    EXPECT_EQ(turret->Driver(), nullptr);
    // Both marks must be off the vehicle by the end of that frame, so nothing still offers it for
    // mounting while it is being destroyed.
    EXPECT_FALSE(Has("PlayerInside", turret->EcsEntity()));
    EXPECT_FALSE(Has("PlayerNearVehicle", turret->EcsEntity()));
    EXPECT_FALSE(Has("PlayerInVehicle", driver->EcsEntity()));
    EXPECT_EQ(LocalAnalytics::Events(), EnterAndExit());
    // A remount in the destruction frame would raise this to 2 and add a second "Vehicle enter"
    // above.
    EXPECT_EQ(Sent<UIEvent_VehicleMount>(), 1);
}

TEST_F(VehicleMount, TheZoneMarkDoesNotOutliveTheRide) {
    // Out at an exit point beyond the zone: the zone raised no exit (the driver's collider was
    // off), yet a press there must not mount the vehicle again.
    const glm::vec3 exit{10, 0, 0};
    Vehicle_Turret* turret = Turret("Turret", {0, 0, 0}, &exit);
    VehicleDriver* driver = Driver({1.5f, 0, 0});
    Step(2);
    ASSERT_TRUE(Has("PlayerNearVehicle", turret->EcsEntity()));
    // Drops the message from walking into the zone, so the single one counted below comes from the
    // mount.
    Messages.clear();
    Press();
    ASSERT_EQ(driver->VehicleControlled(), turret);
    EXPECT_FALSE(Has("PlayerNearVehicle", turret->EcsEntity()));
    // Mounting takes the mark off itself and announces it as a zone change, as no exit event will
    // come to do so.
    EXPECT_EQ(Sent<UIEvent_VehicleZoneChange>(), 1);
    Press();
    ASSERT_EQ(driver->VehicleControlled(), nullptr);
    EXPECT_NEAR(glm::distance(driver->GetTransform()->Position(), exit), 0.0f, 1e-4f);
    // Several frames pass so that a late zone event, if there were one, would have put the mark
    // back before the last press.
    Step(3);
    Press();
    EXPECT_EQ(driver->VehicleControlled(), nullptr);
    EXPECT_EQ(Sent<UIEvent_VehicleMount>(), 1);
}

TEST_F(VehicleMount, GettingOutInsideZonesMarksEachOfThemAgain) {
    // No exit point: the driver stands where it sat, inside both zones, and its collider coming
    // back on is a new entry into each.
    Vehicle_Turret* a = Turret("A", {0, 0, 0});
    Vehicle_Turret* b = Turret("B", {1, 0, 0});
    VehicleDriver* driver = Driver({0.5f, 0, 1.5f});
    Step(2);
    // Which of the two is mounted does not matter here. Both marks have to go, including that of
    // the vehicle not chosen.
    Press();
    ASSERT_NE(driver->VehicleControlled(), nullptr);
    EXPECT_FALSE(Has("PlayerNearVehicle", a->EcsEntity()));
    EXPECT_FALSE(Has("PlayerNearVehicle", b->EcsEntity()));
    Press();
    ASSERT_EQ(driver->VehicleControlled(), nullptr);
    // The marks return through physics and not through the unmount itself, so frames must pass
    // before they can be seen.
    Step(2);
    EXPECT_TRUE(Has("PlayerNearVehicle", a->EcsEntity()));
    EXPECT_TRUE(Has("PlayerNearVehicle", b->EcsEntity()));
}

TEST_F(VehicleMount, MountListenersBelowTheVehicleHearEachRideWhileItsDriverIsSet) {
    Vehicle_Turret* turret = Turret("Turret", {0, 0, 0});
    GameObject* part = GameObject::Create("Hatch");
    part->GetTransform()->SetParent(turret->GetTransform(), false);
    auto* notes = part->AddComponent<MountNotes>();
    Driver({1.5f, 0, 0});
    Step(2);
    Press();
    Press();
    // Mounting removed the mark, so the third press needs these frames for the zone to report the
    // driver again. The second press needed none, as it only gets the driver out.
    Step(2);
    Press();
    // "unmount driven" fixes the order on the way out: listeners are told first and the driver is
    // cleared after, so they can still reach it.
    EXPECT_EQ(notes->Heard, (std::vector<std::string>{"mount driven", "unmount driven", "mount driven"}));
    // The part is listed once even after two mounts, otherwise it would hear each later call
    // twice.
    ASSERT_EQ(turret->Listeners().size(), 1u);
}
