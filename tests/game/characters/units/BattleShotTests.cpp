// The sandbox pipeline with the player holding a gun: the first shot of the equipped weapon starts
// battle in the next frame when an AI unit is about, and the player and the unit take part.
#include "../../combat/WeaponTestSupport.h"
#include "engine/content/Instantiate.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/unitspawn/UnitObject.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// The fixture writes an enemy template and gives the player a gun before any scene boots. The
// tests then drive aiming by hand, frame by frame, and read battle state from the ECS pools.
class BattleShot : public WeaponModeTest {
protected:
    void SetUp() override {
        WeaponModeTest::SetUp();
        Write("Grunt.json", R"({"name": "Grunt", "components": [
            {"$type": "UnitObject", "_unitData": {"AttackPrioritySides": ["Player"], "StatsData": {"Stats": [
                {"Type": "Damage", "Value": 1}, {"Type": "AttackRadius", "Value": 2}, {"Type": "AgroRadius", "Value": 10}]}},
             "_unitPhysics": {"$obj": "physics", "$comp": "UnitPhysics"}, "_unitView": {"$obj": "view", "$comp": "UnitView"}},
            {"$type": "Targetable", "Side": "Enemies"}, {"$type": "Health", "_maxHp": 5}],
          "children": [
            {"id": "physics", "name": "Physics", "active": false, "components": [{"$type": "UnitPhysics"}]},
            {"id": "view", "name": "View", "components": [{"$type": "UnitView"}]}]})");
        WriteWeapon("Gun");
        SetStartWeapons({"Gun"});
    }
    // Looks for BattleMode on the entity that holds GameComponent, so it tells the state of the
    // game as a whole. The player and the unit carry rows of their own in the same pool, which the
    // tests check separately.
    bool InBattle() {
        for (int game : World().Filter<GameComponent>().End())
            if (World().GetPool<BattleMode>().Has(game)) return true;
        return false;
    }
    // Needs a booted world. The frame lets the new unit start and be built on an entity, so its id
    // is read only afterwards. The spot is about 57 from the origin, far more than the AgroRadius
    // of 10.
    int PlaceGrunt() {
        auto* grunt = Instantiate(Content::LoadTemplate("Grunt")->GetComponent<UnitObject>(),
                                  glm::vec3(40, 0, 40), glm::quat(1, 0, 0, 0));
        Frame();
        return grunt->EcsEntity();
    }
};

}  // namespace

TEST_F(BattleShot, TheFirstShotStartsBattleInTheNextFrameWithAnAIUnitAbout) {
    BootAndSpawn();
    const int grunt = PlaceGrunt();
    Aiming = true;
    Frame(2);
    // Letting go of the aim is what fires, not holding it, so no projectile is expected before the
    // next frame.
    Aiming = false;
    Frame();  // the shot leaves in this frame
    ASSERT_EQ(Projectiles().size(), 1u);
    EXPECT_FALSE(InBattle());
    Frame();
    EXPECT_TRUE(InBattle());
    EXPECT_TRUE(World().GetPool<BattleMode>().Has(PlayerEntity()));
    EXPECT_TRUE(World().GetPool<BattleMode>().Has(grunt));
}

TEST_F(BattleShot, AShotWithNoAIUnitAboutLeavesTheGameOutOfBattle) {
    BootAndSpawn();
    AimAndRelease(2);
    // Proves that a shot was really fired. Without it the test would also pass with a gun that
    // never went off.
    ASSERT_EQ(Projectiles().size(), 1u);
    Frame(3);
    EXPECT_FALSE(InBattle());
    EXPECT_FALSE(World().GetPool<BattleMode>().Has(PlayerEntity()));
}
