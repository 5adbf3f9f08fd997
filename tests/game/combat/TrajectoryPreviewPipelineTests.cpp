// The aim preview in the sandbox pipeline: equipping a shootable with a drawer template makes the
// drawer (a root object on an entity of its own, a child entity of the weapon), it shows while
// the weapon-aim joystick is held and hides in the frame after the release, and it goes with
// its weapon.
#include "WeaponTestSupport.h"
#include "engine/content/Instantiate.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Boots the sandbox pipeline with two weapons that name the same drawer template, then judges the
// drawer by what whole frames leave in the scene and the entity world. SetUp writes the template
// and both weapons before BootAndSpawn, which comes last because the spawned player starts with
// the first of them, Gun. Only Gun has a damage radius; Other is there to be switched to. The
// tests look the drawer up in the scene instead of keeping one, since a change of weapon replaces
// it.
class PreviewInPipeline : public WeaponModeTest {
protected:
    void SetUp() override {
        WeaponModeTest::SetUp();
        Write("Drawer.json", R"({"name": "Drawer", "components": [
            {"$type": "ProjectileTrajectoryDrawer", "MeshRenderer": {"$obj": "ribbon", "$comp": "MeshRenderer"},
             "DamageRadiusView": {"$obj": "disc"}}],
          "children": [{"id": "ribbon", "name": "Ribbon", "components": [{"$type": "MeshFilter"}, {"$type": "MeshRenderer"}]},
                       {"id": "disc", "name": "Disc"}]})");
        WriteWeapon("Gun",
                    R"("DamageRadius": 3, "ProjectileTrajectoryDrawerPrefab": {"$template": "Drawer"})");
        WriteWeapon("Other", R"("ProjectileTrajectoryDrawerPrefab": {"$template": "Drawer"})");
        SetStartWeapons({"Gun", "Other"});
        BootAndSpawn();
    }
    // Every drawer in the scene.
    std::vector<ProjectileTrajectoryDrawer*> Drawers() {
        // The argument asks for inactive objects too: a drawer that is not aimed is hidden, and a
        // search of active objects would miss it.
        return Object::FindObjectsOfType<ProjectileTrajectoryDrawer>(true);
    }
};

}  // namespace

TEST_F(PreviewInPipeline, TheEquippedShootableGetsItsDrawerAsAChildEntity) {
    const auto drawers = Drawers();
    ASSERT_EQ(drawers.size(), 1u);
    ProjectileTrajectoryDrawer* drawer = drawers[0];
    EXPECT_EQ(drawer->GetTransform()->Parent(), nullptr) << "a root object: the fan is drawn in world space";
    EXPECT_EQ(drawer->GetGameObject()->Name(), "Drawer(Clone)");
    const int weapon = WeaponEntity();
    EXPECT_EQ(drawer->OwnerEntity, World().PackEntityWithWorld(weapon));
    ASSERT_TRUE(drawer->IsEcsInited);
    const int entity = drawer->EcsEntity();
    EXPECT_NE(entity, weapon) << "an entity of its own";
    ASSERT_TRUE(World().GetPool<Parent>().Has(entity));
    // With no transform parent, this component is the link from the drawer to its weapon.
    EXPECT_EQ(World().GetPool<Parent>().Get(entity).Entity, World().PackEntityWithWorld(weapon));
}

TEST_F(PreviewInPipeline, TheDrawerShowsWhileAimingAndHidesTheFrameAfterTheRelease) {
    ProjectileTrajectoryDrawer* drawer = Drawers().at(0);
    Frame();
    EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf()) << "not aimed";
    Aiming = true;
    Frame(3);
    EXPECT_TRUE(drawer->GetGameObject()->ActiveSelf());
    const Mesh* mesh = drawer->MeshRenderer->GetComponent<MeshFilter>()->SharedMesh().get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->triangles.empty());
    EXPECT_TRUE(drawer->DamageRadiusView->ActiveSelf()) << "the gun's damage radius is 3";
    // The disc is scaled by the radius itself, so DamageRadius 3 gives a scale of (3, 3, 3).
    EXPECT_EQ(drawer->DamageRadiusView->GetTransform()->LocalScale(), glm::vec3(3.0f));
    Aiming = false;
    Frame();
    EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf()) << "the release frame draws no preview";
    EXPECT_EQ(Projectiles().size(), 1u) << "and fires";
}

TEST_F(PreviewInPipeline, ADrawerGoesWithItsWeapon) {
    ProjectileTrajectoryDrawer* old = Drawers().at(0);
    // Both handles are taken before the switch, because the raw pointer must not be followed once
    // the drawer is destroyed.
    const ObjRef<GameObject> oldObject(old->GetGameObject());
    const EcsPackedEntityWithWorld oldEntity = old->PackedEcsEntity();
    Equip(Config("Other"));
    Frame();
    EXPECT_FALSE(oldObject.Get());
    EXPECT_FALSE(EcsFactory::IsValid(oldEntity));
    const auto drawers = Drawers();
    // One drawer again: the old one is gone and the new weapon has made its own.
    ASSERT_EQ(drawers.size(), 1u);
    EXPECT_EQ(drawers[0]->OwnerEntity, World().PackEntityWithWorld(WeaponEntity()));
}
