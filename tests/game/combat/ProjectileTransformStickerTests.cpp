// Impacts that change what they hit: a transformation shot replaces a dynamic body by another
// object (without a death explosion, effect, ragdoll or fragments) and leaves fixed ones alone; a
// sticker is glued onto the body it hits, moves with it, never collides with it and goes with it.
#include "ProjectileTestSupport.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Fires transformation and sticker shots at boxes and checks how the body they hit is changed.
// SetUp writes the two templates and starts the impact system; each test sets the template on the
// shot's Projectile record, then UntilImpact steps frames until the first contact has been
// handled. Results are read from the scene by clone name and from the entity pools, with EntityOf
// linking the two. Marks for destruction are requests at first: the marked objects can still be
// read until they are removed.
class ChangingImpacts : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        // The template has no collector of its own, yet the pumpkin is expected to be registered,
        // so registration must not depend on the template bringing one.
        Write("Pumpkin.json", R"({"name": "Pumpkin", "components": [{"$type": "BoxCollider"}]})");
        // The body is kinematic, so it follows its host instead of being moved by forces. Centred
        // on the face, the 0.3 box reaches 0.15 into the host.
        Write("Sticker.json", R"({"name": "Sticker", "components": [
            {"$type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"$type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"$type": "CollisionCollector"}]})");
        InitSystems();
    }
    // Frames until the shot's first impact (whose frame's systems have run).
    void UntilImpact(int shot) {
        int impacts = 0;
        // ShotFrame adds to the count, so the loop ends with the frame of the first contact. The
        // flight of 2.4 at 10 / 64 a frame takes about 16 frames, well under the limit of 30.
        for (int frame = 0; frame < 30 && impacts == 0; ++frame) ShotFrame(shot, impacts);
        ASSERT_EQ(impacts, 1);
    }
    // The entity registered for the object, or -1.
    int EntityOf(const GameObject* object) {
        auto& objects = World().GetPool<GameObjectComponent>();
        for (int e : World().Filter<GameObjectComponent>().End())
            if (objects.Get(e).Value.Get() == object) return e;
        return -1;
    }
};

}  // namespace

TEST_F(ChangingImpacts, ATransformationShotReplacesADynamicBodyAndLeavesAKinematicOne) {
    struct Case {
        const char* Name;
        bool Kinematic;
    };
    // Both cases share one world and the same places and names, so each must clear away its
    // objects and effect requests before the next one starts.
    const Case cases[] = {{"a dynamic dummy", false}, {"a kinematic dummy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* dummy = Box("Dummy", {3, 0, 0}, 5.0f, c.Kinematic);
        dummy->AddComponent<Health>();
        const int target = Collect(dummy)->EcsEntity();
        const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Transformation, 2);
        ProjectileOf(shot).TransformationObjectPrefab = Content::LoadTemplate("Pumpkin");
        UntilImpact(shot);

        // The kinematic flag alone decides the outcome: the checks below expect the pumpkin, the
        // marks on the target and the end of the shot together, or none of them.
        const bool replaced = !c.Kinematic;
        GameObject* pumpkin = GameObject::Find("Pumpkin(Clone)");
        EXPECT_EQ(pumpkin != nullptr, replaced);
        // Taking the requests also deletes them, so the second case counts its own hit effect and
        // not the first one's.
        EXPECT_EQ(TakeEffects(HitPrefab).size(), 1u) << "the hit effect either way";
        // The impact counts as a ricochet even when it consumes the shot.
        EXPECT_EQ(ProjectileOf(shot).CurrentRicochetCount, 1);
        // It vanishes without death explosion, effect, ragdoll or fragments.
        EXPECT_EQ(Has<GameObjectDestroy>(target), replaced);
        EXPECT_EQ(Has<DieWithoutDamage>(target), replaced);
        EXPECT_EQ(Has<DieWithoutEffect>(target), replaced);
        EXPECT_EQ(Has<DieWithoutRagdoll>(target), replaced);
        EXPECT_EQ(Has<DieWithoutRayFire>(target), replaced);
        EXPECT_EQ(Marked(shot), replaced) << "consumed only when it did its work";
        if (replaced) {
            ASSERT_NE(pumpkin, nullptr);
            // Compared with the dummy's present position, not with the starting 3, 0, 0, because a
            // dynamic body can have been pushed by the hit. The new object stands one unit above
            // it.
            EXPECT_EQ(pumpkin->GetTransform()->Position(),
                      dummy->GetTransform()->Position() + glm::vec3(0, 1, 0));
            EXPECT_EQ(pumpkin->GetTransform()->Rotation(), glm::quat(1, 0, 0, 0));
            EXPECT_GE(EntityOf(pumpkin), 0) << "registered";
            // A pumpkin left behind would be found by name in the kinematic case, which expects
            // none.
            Remove(pumpkin);
        } else {
            int impacts = 0;
            ShotFrame(shot, impacts);
            // The shot came in along +X, so a negative x velocity shows that it bounced off the
            // fixed dummy and still moves.
            EXPECT_LT(World().GetPool<ProjectilePhysicsMovement>().Get(shot).Rigidbody->Velocity().x, 0.0f)
                << "it flies on";
        }
        // The hole requests are not checked here, just taken out so that none stay in the world
        // for the next case.
        TakeEffects(HolePrefab);
        Remove(ObjectOf(shot));
        Remove(dummy);
    }
}

TEST_F(ChangingImpacts, AStickerHoldsOnToWhatItHitsWithoutCollidingWithItAndGoesWithIt) {
    GameObject* host = Box("Host", {3, 0, 0}, 2.0f);
    const int hostEntity = Collect(host)->EcsEntity();
    const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Sticker, 3);
    ProjectileOf(shot).StickerPrefab = Content::LoadTemplate("Sticker");
    UntilImpact(shot);
    EXPECT_TRUE(Marked(shot)) << "the impact did its work";
    // The marked shot still has a body; taking it away keeps it from touching the host during the
    // frames measured below.
    Remove(ObjectOf(shot));

    // The path finds the sticker just as a child of the host, so a clone left at the scene root
    // would not pass.
    GameObject* sticker = GameObject::Find("Host/Sticker(Clone)");
    ASSERT_NE(sticker, nullptr) << "a child of the body it hit";
    const glm::vec3 at = sticker->GetTransform()->Position();
    EXPECT_NEAR(at.x, 2.5f, 0.15f) << "on the face it hit";
    EXPECT_NEAR(glm::length(sticker->GetTransform()->Forward() - glm::vec3(-1, 0, 0)), 0.0f, 1e-3f)
        << "looking out of the face";
    const int stickerEntity = EntityOf(sticker);
    ASSERT_GE(stickerEntity, 0);
    // The transform hierarchy and the entity link are separate; this record ties the sticker's
    // entity to the host's.
    ASSERT_TRUE(Has<Parent>(stickerEntity));
    EXPECT_EQ(World().GetPool<Parent>().Get(stickerEntity).Entity.Id, hostEntity);
    const Collider* hostCollider = host->GetComponent<Collider>();
    EXPECT_TRUE(
        PhysicsWorld::Instance().IsIgnoringCollision(*sticker->GetComponent<Collider>(), *hostCollider));

    // Half inside the host, a sticker that collided with it would push it off its course.
    const glm::vec3 velocity{0, 0, 2};
    // Setting the velocity replaces whatever the shot's hit gave the host. The motion runs along
    // the face that was hit, at right angles to the shot's path.
    host->GetComponent<Rigidbody>()->SetVelocity(velocity);
    const glm::vec3 offset = sticker->GetTransform()->Position() - host->GetTransform()->Position();
    // 32 frames of 1/64 s make 0.5 s, so 2 units a second should bring the host to z 1.
    for (int frame = 0; frame < 32; ++frame) {
        Frame();
        for (const PhysicCollisionData& data : Events<PhysicCollisionData>())
            EXPECT_NE(data.first.Get(), sticker->GetComponent<CollisionCollector>()) << "frame " << frame;
        // These frames are stepped without ShotFrame, which would have cleared the events itself.
        ClearEvents();
    }
    EXPECT_NEAR(glm::length(host->GetComponent<Rigidbody>()->Velocity() - velocity), 0.0f, 1e-3f);
    EXPECT_NEAR(host->GetTransform()->Position().z, 1.0f, 0.05f) << "half a second at 2 units a second";
    EXPECT_NEAR(glm::length(sticker->GetTransform()->Position() - host->GetTransform()->Position() - offset),
                0.0f, 1e-4f)
        << "it moves with the host";

    std::unordered_set<int> destroyed;
    EcsFactory::Destroy(hostEntity, World(), destroyed, true);
    EXPECT_FALSE(World().IsEntityAlive(stickerEntity)) << "its entity goes with the host's";
    // The entity is gone at once, but the object is checked a frame later. The reference is taken
    // before that frame because the plain pointer must not be used once the object is destroyed.
    const ObjRef<GameObject> kept(sticker);
    Frame();
    EXPECT_FALSE(kept.Get());
}
