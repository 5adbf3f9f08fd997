// Destroy zones and the event check in front of them: an object entering or leaving a trigger
// tagged "AutoDestroyZone" under a registered collector goes, unless it ignores zones; events
// whose entities or trigger collider went before the systems run are dropped with their entities.
#include "CollisionTestSupport.h"
#include "game/characters/collisions/CollisionCollectorCheckSystem.h"
#include "game/characters/collisions/DestroyZoneSystem.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Runs the event check, the destroy zone system and the object destruction over events made by
// real contacts. One test lets whole frames run until the zone has acted. The other two stop
// between physics and the systems, destroy one participant there, and then call Systems->Run by
// hand to see which events survive. Each table row builds its own objects and removes them again,
// so that no row meets the leftovers of the one before.
class DestroyZones : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // The order counts: the check drops events about things already gone before the zone
        // system reads them, and the last system handles the objects of what was destroyed.
        Systems->Add<CollisionCollectorCheckSystem>();
        Systems->Add<DestroyZoneSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->Init();
    }
    // A 2 m trigger on a child ("Volume", which carries the tag) of the zone's object.
    GameObject* Zone(const char* tag, bool collector) {
        GameObject* zone = GameObject::Create("Zone");
        GameObject* volume = GameObject::Create("Volume");
        volume->SetTag(tag);
        volume->GetTransform()->SetParent(zone->GetTransform(), false);
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize(glm::vec3(2.0f));
        box->SetIsTrigger(true);
        // Without a collector the tagged trigger still exists, but an entering crate finds no
        // partner for an event.
        if (collector) Collect(zone);
        return zone;
    }
    // A floating crate with a collector, not yet registered.
    GameObject* Crate(glm::vec3 position, bool ignoresZones) {
        GameObject* crate = Box("Crate", position, 10.0f, false, glm::vec3(0.5f));
        // The marker goes on before the object is registered, so that registration takes it in
        // along with the collector.
        if (ignoresZones) crate->AddComponent<IgnoreDestroyZone>();
        crate->AddComponent<CollisionCollector>();
        return crate;
    }
    // Reads the collector through the object, so the object itself must still exist; callers test
    // their handle first.
    static bool Registered(const GameObject* object) {
        return EcsFactory::IsValid(object->GetComponent<CollisionCollector>()->PackedEcsEntity());
    }
};

}  // namespace

TEST_F(DestroyZones, EnteringOrLeavingAZoneDestroysWhatDoesNotIgnoreIt) {
    struct Case {
        const char* Name;
        bool Leave;  // starts inside, registered only once there, then leaves
        bool IgnoresZones;
        const char* Tag;
        bool ZoneCollector;
        bool Destroyed;
    };
    const Case cases[] = {
        {"entry", false, false, DestroyZoneSystem::ZoneTag, true, true},
        {"exit", true, false, DestroyZoneSystem::ZoneTag, true, true},
        {"entry, ignores zones", false, true, DestroyZoneSystem::ZoneTag, true, false},
        {"exit, ignores zones", true, true, DestroyZoneSystem::ZoneTag, true, false},
        {"a trigger with another tag", false, false, "Untagged", true, false},
        {"a zone without a collector", false, false, DestroyZoneSystem::ZoneTag, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* zone = Zone(c.Tag, c.ZoneCollector);
        // An entering crate has 0.75 m to go from its front at x = -1.75 to the zone's edge, about
        // 12 frames at 4 m/s. One that starts in the middle is out after 1.25 m, about 20 frames.
        GameObject* crate = Crate(c.Leave ? glm::vec3(0.0f) : glm::vec3(-2, 0, 0), c.IgnoresZones);
        if (c.Leave) {
            // Its entry goes unheard while it is not registered.
            RunFrame();
            ASSERT_TRUE(crate->GetComponent<BoxCollider>()->IsInWorld());
        }
        EcsFactory::RegisterInEcs(crate, World());
        // Set after registration, which would otherwise zero it.
        crate->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
        const ObjRef<GameObject> handle(crate);
        // The handle is tested before Registered because the crate pointer is dangling once the
        // object is gone. A crate that survives uses up all 60 frames.
        int frames = 0;
        while (handle && Registered(crate) && frames++ < 60) RunFrame();
        RunFrame();  // the object goes at the end of the frame after its entity
        EXPECT_EQ(!handle, c.Destroyed);
        if (!c.Destroyed) {
            EXPECT_TRUE(Registered(crate));
            // Starting at -2, 61 frames of 0.0625 m bring the crate to about 1.81, beyond the 1.25
            // at which it is clear of the zone. Stopping short would leave the exit untested.
            EXPECT_GT(crate->GetTransform()->Position().x, 1.5f) << "it went through the zone";
        }
        EXPECT_TRUE(zone->GetComponentInChildren<BoxCollider>()) << "the zone stays";
        if (handle) Remove(crate);
        Remove(zone);
    }
}

TEST_F(DestroyZones, CollisionEventsOfEntitiesGoneBeforeTheSystemsAreDropped) {
    struct Case {
        const char* Name;
        bool DestroyCrate;
        bool DestroyUnit;
        size_t Kept;
    };
    // Both events name both entities, so losing either one drops the pair and nothing is kept.
    const Case cases[] = {
        {"nothing gone", false, false, 2},
        {"the striker gone", true, false, 0},
        {"the struck gone", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CollisionCollector* crate = Hurtable("Crate", {-1.5f, 0, 0}, 10.0f, {12, 0, 0});
        CollisionCollector* unit = Hurtable("Unit", {0, 0, 0}, 50.0f);
        const ObjRef<GameObject> handles[] = {crate->GetGameObject(), unit->GetGameObject()};
        // Plain Frame is used because RunFrame would run the systems and clear the events before
        // anything could be destroyed in between.
        int frames = 0;
        while (EventEntities<PhysicCollisionData>().empty() && frames++ < 30) Frame();
        // The ids are noted now, since a dropped event can no longer be found through the filter,
        // yet its entity's fate is checked below.
        const std::vector<int> events = EventEntities<PhysicCollisionData>();
        ASSERT_EQ(events.size(), 2u);
        std::unordered_set<int> destroyed;
        if (c.DestroyCrate) EcsFactory::Destroy(crate->EcsEntity(), World(), destroyed, true);
        if (c.DestroyUnit) EcsFactory::Destroy(unit->EcsEntity(), World(), destroyed, true);
        Systems->Run();
        EXPECT_EQ(EventEntities<PhysicCollisionData>().size(), c.Kept);
        size_t alive = 0;
        for (int e : events) alive += World().IsEntityAlive(e);
        EXPECT_EQ(alive, c.Kept) << "a dropped event's entity disappears";
        ClearEvents();
        Frame();  // the destroyed objects go
        // Whether an object is left depends on the row, and the handle tells; the raw collector
        // pointers may dangle by now.
        for (const ObjRef<GameObject>& handle : handles)
            if (handle) Remove(handle.Get());
    }
}

TEST_F(DestroyZones, TriggerEventsOfEntitiesOrCollidersGoneBeforeTheSystemsAreDropped) {
    struct Case {
        const char* Name;
        bool DestroyCrate;
        bool DestroyVolume;  // the zone's trigger collider
        size_t Kept;
    };
    // An event carries the collider of the other side. When the zone's volume goes, the crate's
    // event loses its collider, while the zone's event refers to the crate's box and stays.
    const Case cases[] = {
        {"nothing gone", false, false, 2},
        {"the crate gone", true, false, 0},
        {"the zone's collider gone: the crate's event about it", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Another tag than the zone tag keeps the destroy zone system out of it, so a missing
        // event can be put down to the check.
        GameObject* zone = Zone("Untagged", true);
        GameObject* crate = Crate({-2, 0, 0}, false);
        const ObjRef<GameObject> handle(crate);
        EcsFactory::RegisterInEcs(crate, World());
        crate->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
        int frames = 0;
        while (EventEntities<PhysicTriggerData>().empty() && frames++ < 60) Frame();
        const std::vector<int> events = EventEntities<PhysicTriggerData>();
        ASSERT_EQ(events.size(), 2u);
        std::unordered_set<int> destroyed;
        if (c.DestroyCrate)
            EcsFactory::Destroy(crate->GetComponent<CollisionCollector>()->EcsEntity(), World(), destroyed,
                                true);
        // Only the collider component goes; the zone's object, collector and entity remain, which
        // separates this row from the one that destroys an entity.
        if (c.DestroyVolume) Object::DestroyImmediate(zone->GetComponentInChildren<BoxCollider>());
        Systems->Run();
        const auto kept = Events<PhysicTriggerData>();
        // Fatal on a mismatch, because kept[0] is read below and must exist.
        ASSERT_EQ(kept.size(), c.Kept);
        if (c.DestroyVolume) {
            EXPECT_EQ(kept[0].first->GetGameObject(), zone) << "the zone's own event stays";
        }
        size_t alive = 0;
        for (int e : events) alive += World().IsEntityAlive(e);
        EXPECT_EQ(alive, c.Kept);
        ClearEvents();
        Frame();
        // In the row that destroyed the crate's entity, the frame above may have taken the object
        // too, so the raw pointer is used only while the handle holds.
        if (handle) Remove(crate);
        Remove(zone);
    }
}
