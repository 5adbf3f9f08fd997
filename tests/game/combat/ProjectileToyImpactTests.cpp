// Impacts that make toys: a balloon shot ties a new balloon where it hits, to the body it hit; a
// black-hole shot makes a black hole a little off the surface, looking out of it.
#include "ProjectileTestSupport.h"
#include "engine/physics/SpringJoint.h"
#include "game/world/toys/Balloon.h"
#include "game/world/toys/BlackHole.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Fires balloon and black-hole shots at a box and checks what the impact leaves in the scene and
// in the entity world. SetUp writes the toy templates and starts the impact system; a test then
// builds a target and a shot and puts the template on the shot's Projectile record before the
// first frame is stepped. UntilImpact steps until the shot reports a contact, and the toy is
// looked up by its clone name. EntityOf leads from that object back to its entity, so the
// component pools can be checked too.
class ToyImpacts : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        Write("Balloon.json", R"({"id": "self", "name": "Balloon", "components": [
            {"$type": "Rigidbody", "useGravity": false}, {"$type": "SphereCollider", "radius": 0.3},
            {"$type": "SpringJoint", "minDistance": 1, "maxDistance": 1},
            {"$type": "Balloon", "_springJoint": {"$obj": "self", "$comp": "SpringJoint"}}]})");
        Write("BlackHole.json", R"({"name": "BlackHole", "components": [
            {"$type": "SphereCollider", "radius": 6, "isTrigger": true}, {"$type": "BlackHole"},
            {"$type": "CollisionCollector"}]})");
        InitSystems();
    }
    // At 10 units a second and 1/64 s a frame the shot covers about 0.16 a frame, so the 2.4 to
    // the face takes about 16 frames and 30 is ample. The systems have run in the impact's own
    // frame on return.
    void UntilImpact(int shot) {
        int impacts = 0;
        for (int frame = 0; frame < 30 && impacts == 0; ++frame) ShotFrame(shot, impacts);
        ASSERT_EQ(impacts, 1);
    }
    // Scans the registered entities for the one holding this very object; -1 means it was never
    // registered, so test the result before using it as a pool index.
    int EntityOf(const GameObject* object) {
        auto& objects = World().GetPool<GameObjectComponent>();
        for (int e : World().Filter<GameObjectComponent>().End())
            if (objects.Get(e).Value.Get() == object) return e;
        return -1;
    }
};

TEST_F(ToyImpacts, ABalloonShotTiesANewBalloonWhereItHitsToTheBodyItHit) {
    GameObject* crate = Box("Crate", {3, 0, 0}, 2.0f);
    // The quarter turn makes the crate's axes differ from the world's, so an anchor left in world
    // directions would miss the check below.
    crate->GetTransform()->SetEulerAngles({0, 90, 0});
    Collect(crate);
    // Flying 0.2 above the centre puts the contact off the crate's middle, so a balloon placed at
    // the body's origin would fail the height check.
    const int shot = Shot({0, 0.2f, 0}, {10, 0, 0}, ProjectileType::Balloon, 3);
    ProjectileOf(shot).BalloonPrefab = Content::LoadTemplate("Balloon");
    UntilImpact(shot);
    EXPECT_TRUE(Marked(shot)) << "the impact did its work";

    GameObject* balloon = GameObject::Find("Balloon(Clone)");
    ASSERT_NE(balloon, nullptr);
    const glm::vec3 at = balloon->GetTransform()->Position();
    EXPECT_NEAR(at.x, 2.5f, 0.15f) << "on the face it hit";
    EXPECT_NEAR(at.y, 0.2f, 0.05f);
    EXPECT_EQ(balloon->GetTransform()->Rotation(), glm::quat(1, 0, 0, 0));
    auto* joint = balloon->GetComponent<SpringJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.Get(), crate->GetComponent<Rigidbody>());
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    // The anchor is the contact point in the crate's own (turned) space.
    const glm::vec3 anchorInWorld = crate->GetTransform()->TransformPoint(joint->ConnectedAnchor());
    EXPECT_NEAR(glm::distance(anchorInWorld, at), 0.0f, 1e-3f);
    EXPECT_GE(EntityOf(balloon), 0) << "registered";
    EXPECT_TRUE(World().GetPool<RefComponent<Balloon>>().Has(EntityOf(balloon)));
}

TEST_F(ToyImpacts, ABalloonShotWithoutATemplateOnlyRicochets) {
    Wall({3, 0, 0});
    // BalloonPrefab stays unset here. The impact still happens, so the unmarked shot and the
    // absent balloon both come from the empty template.
    const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::Balloon, 3);
    UntilImpact(shot);
    EXPECT_FALSE(Marked(shot));
    EXPECT_EQ(Object::FindObjectsOfType<Balloon>().size(), 0u);
}

TEST_F(ToyImpacts, ABlackHoleShotMakesOneOffTheSurfaceLookingAlongTheNormal) {
    Wall({3, 0, 0});
    const int shot = Shot({0, 0, 0}, {10, 0, 0}, ProjectileType::SpawnBlackHole, 3);
    ProjectileOf(shot).BlackHolePrefab = Content::LoadTemplate("BlackHole");
    ProjectileOf(shot).BlackHoleSpawnOffsetLenght = 1.5f;
    UntilImpact(shot);
    EXPECT_TRUE(Marked(shot));
    GameObject* hole = GameObject::Find("BlackHole(Clone)");
    ASSERT_NE(hole, nullptr);
    // The wall's face is at x 2.5, facing -X: the hole stands 1.5 m out of it.
    const glm::vec3 at = hole->GetTransform()->Position();
    EXPECT_NEAR(at.x, 1.0f, 0.15f);
    EXPECT_NEAR(at.y, 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(hole->GetTransform()->Forward() - glm::vec3(-1, 0, 0)), 0.0f, 1e-3f);
    const int entity = EntityOf(hole);
    // Stops the test on -1, which the pool lookup below could not take as an entity.
    ASSERT_GE(entity, 0);
    EXPECT_TRUE(World().GetPool<RefComponent<BlackHole>>().Has(entity));
}

}  // namespace
