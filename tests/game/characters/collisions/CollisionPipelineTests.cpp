// The collision systems in the running sandbox pipeline, with objects made from content
// templates: impacts reach the damage row in the frame of the contact, and a destroy zone
// removes what enters it by the end of that frame.
#include "../../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionMarkers.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Runs the booted sandbox game with objects built from JSON templates, so registration, physics
// notices and the game's systems work together in their real order. SetUp writes the templates, a
// test then boots the scene, and Spawn instantiates a template and registers it in the world which
// that boot created. Spawn therefore cannot be used before Boot. Velocities are set after Spawn,
// since registration brings a dynamic body to rest.
class CollisionPipeline : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Write("Crate.json", R"({"name": "Crate", "components": [
            {"$type": "Rigidbody", "mass": 10, "useGravity": false},
            {"$type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"$type": "Health", "_maxHp": 100},
            {"$type": "CollisionCollector"}]})");
        // The floor marker plays no part in the impact; it is there for the check that a marker
        // from content gets registered.
        Write("Unit.json", R"({"name": "Unit", "components": [
            {"$type": "Rigidbody", "mass": 50, "useGravity": false},
            {"$type": "BoxCollider"},
            {"$type": "Health", "_maxHp": 100},
            {"$type": "IgnoreFloorCollisionDamage"},
            {"$type": "CollisionCollector"}]})");
        // The same size as the crate, so that at equal speed both reach their zones together and
        // the marker decides the outcome.
        Write("Keeper.json", R"({"name": "Keeper", "components": [
            {"$type": "Rigidbody", "useGravity": false},
            {"$type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"$type": "IgnoreDestroyZone"},
            {"$type": "CollisionCollector"}]})");
        // The tag and the trigger sit on the child while the collector sits on the root, so the
        // tag has to be read from the collider and not from the collector's object.
        Write("Zone.json", R"({"name": "Zone", "components": [{"$type": "CollisionCollector"}],
            "children": [{"name": "Volume", "tag": "AutoDestroyZone",
                          "components": [{"$type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}]})");
    }
    // Instantiates a template at the position and registers it in the running scene's world.
    GameObject* Spawn(const char* name, glm::vec3 position) {
        ObjRef<GameObject> prefab = Content::LoadTemplate(name);
        EXPECT_TRUE(prefab) << name;
        GameObject* object = Instantiate(prefab.Get(), position, glm::quat(1, 0, 0, 0));
        EcsFactory::RegisterInEcs(object, *Facade::SharedData->World);
        return object;
    }
};

}  // namespace

TEST_F(CollisionPipeline, AnImpactReachesTheDamageRowInTheFrameOfTheContact) {
    std::map<int, float> seen;  // target entity -> value, as the damage row saw them
    int contactFrame = 0, frame = 0;
    ScopedStandIn damage("DamageSystem", [&](EcsSystems& systems) {
        EcsWorld& world = systems.GetWorld();
        if (world.GetPool<PhysicCollisionData>().Count() > 0 && contactFrame == 0) contactFrame = frame;
        for (int e : world.Filter<DamageComponent>().End()) {
            const DamageComponent& d = world.GetPool<DamageComponent>().Get(e);
            EXPECT_EQ(d.Reason, DamageReason::PhysicCollision);
            // Keyed by target, so the final size of 2 means two different entities were hurt, not
            // one of them twice.
            seen[d.To.Id] = d.Value;
            if (contactFrame != frame) ADD_FAILURE() << "a request outside the contact frame";
        }
    });
    Boot<SandboxGame>(kSandboxScene);
    ASSERT_TRUE(Facade::SharedData && Facade::SharedData->World);
    GameObject* crate = Spawn("Crate", {-1.5f, 0, 20});
    GameObject* unit = Spawn("Unit", {0, 0, 20});
    crate->GetComponent<Rigidbody>()->SetVelocity({12, 0, 0});
    for (; frame < 30 && seen.empty(); ++frame) Frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[unit->GetComponent<CollisionCollector>()->EcsEntity()], 14.4f, 1e-3f);
    // The crate's 72 is five times the unit's 14.4, the inverse of their masses of 10 and 50. The
    // size was asserted first, as a lookup of a missing key would insert a zero.
    EXPECT_NEAR(seen[crate->GetComponent<CollisionCollector>()->EcsEntity()], 72.0f, 1e-3f);
    // The marker from content is registered with the rest of the unit.
    EXPECT_TRUE(EcsFactory::Has<RefComponent<IgnoreFloorCollisionDamage>>(
        unit->GetComponent<CollisionCollector>()->PackedEcsEntity()));
}

TEST_F(CollisionPipeline, ADestroyZoneRemovesWhatEntersItUnlessItIgnoresZones) {
    Boot<SandboxGame>(kSandboxScene);
    ASSERT_TRUE(Facade::SharedData && Facade::SharedData->World);
    Spawn("Zone", {0, 0, 20});
    GameObject* crate = Spawn("Crate", {-2, 0, 20});
    GameObject* keeper = Spawn("Keeper", {-2, 0, 24});
    // The two lanes lie 4 m apart in z and each zone reaches 1 m to either side, so neither body
    // can touch the other's zone.
    Spawn("Zone", {0, 0, 24});
    // The raw crate pointer dangles once the zone has done its work, so the handle and the packed
    // entity are taken while it is still alive.
    const ObjRef<GameObject> crateHandle(crate), keeperHandle(keeper);
    const EcsPackedEntityWithWorld crateEntity = crate->GetComponent<CollisionCollector>()->PackedEcsEntity();
    for (GameObject* o : {crate, keeper}) o->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    int frames = 0;
    while (crateHandle && frames++ < 60) Frame();
    ASSERT_FALSE(crateHandle);
    EXPECT_FALSE(EcsFactory::IsValid(crateEntity));
    // The crate's front reaches the zone (x = -1) after 0.75 m at 4 m/s, in the 13th frame.
    EXPECT_LE(frames, 14);
    EXPECT_TRUE(keeperHandle);
    Frame(40);
    ASSERT_TRUE(keeperHandle);
    // At x = 1.25 the keeper's rear passes the zone's edge at 1. After 13 + 40 frames it has gone
    // 53 * 0.0625 = 3.3125 m from -2 and stands at about 1.31.
    EXPECT_GT(keeper->GetTransform()->Position().x, 1.25f) << "it went through and out of its zone";
}
