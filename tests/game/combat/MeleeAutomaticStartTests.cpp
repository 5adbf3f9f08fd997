// The scenario modes' automatic melee start, through the Kelto pipeline: a unit standing in the
// player's hit box starts an attack without a press, anything else there does not; the use test
// runs (and spends) in every frame it looks; strikes there raise no battle-mode request, since
// nothing in these modes would ever take it.
#include "MeleeTestSupport.h"
#include "engine/content/Instantiate.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/characters/unitspawn/UnitObject.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class KeltoMelee : public MeleeModeTest {
protected:
    void SetUp() override {
        MeleeModeTest::SetUp();
        Write("Walker.json", R"({"name": "Walker", "components": [
            {"$type": "UnitObject", "requireBattleMode": false,
             "_unitPhysics": {"$obj": "physics", "$comp": "UnitPhysics"}, "_unitView": {"$obj": "view", "$comp": "UnitView"}},
            {"$type": "Targetable", "Side": "Enemies"}, {"$type": "Health", "_maxHp": 50}],
          "children": [
            {"id": "physics", "name": "Physics", "active": false, "position": [0, 0.5, 0],
             "components": [{"$type": "UnitPhysics"}, {"$type": "BoxCollider"}]},
            {"id": "view", "name": "View", "components": [{"$type": "UnitView"}]}]})");
    }
    // The Kelto scene with a player at the origin holding the bat (these Melee fields, these uses).
    void HoldBatInKelto(const std::string& config = "", int uses = 0) {
        WriteBat("", config);
        Boot<Kelto_Game>(kKeltoScene);
        Frame();
        GameObject* spawn = GameObject::Create("spawn");
        Player* player =
            PlayerFactory::CreatePlayer(*AssetsManager::Settings().PlayerConfig.Get(), spawn->GetTransform());
        ASSERT_NE(player, nullptr);
        EquipWeapon& equip = EcsFactory::GetOrCreate<EquipWeapon>(player->EcsEntity(), World());
        equip.WeaponConfig = Config("Bat");
        equip.AmmoCount = uses;
        Frame();
        ASSERT_TRUE(EcsFactory::IsValid(Holder()->Weapon));
    }
    void Walker(glm::vec3 at) {
        Instantiate(Content::LoadTemplate("Walker").Get(), at, Quat::Identity());
        Frame(2);  // it starts, then is built with its body awake
    }
};

}  // namespace

TEST_F(KeltoMelee, AUnitInTheHitBoxStartsAnAttackWithoutAPress) {
    HoldBatInKelto();
    Body("Crate", {0, 0.5f, 1.5f});  // not a unit
    Frame(3);
    EXPECT_FALSE(Attacking());
    Walker({0.5f, 0, 1.6f});
    EXPECT_TRUE(Attacking());
    EXPECT_TRUE(HeldMelee()->Animator->IsTriggerSet("Attack"));
}

TEST_F(KeltoMelee, AUnitOutsideTheHitBoxStartsNothing) {
    HoldBatInKelto();
    Walker({0, 0, 4});
    Frame(3);
    EXPECT_FALSE(Attacking());
    EXPECT_FALSE(HeldMelee()->Animator->IsTriggerSet("Attack"));
}

TEST_F(KeltoMelee, TheUseTestSpendsAUseInEveryFrameItLooks) {
    HoldBatInKelto(R"("HasAmmo": true)", 3);
    const int before = Uses();
    Frame(2);
    EXPECT_EQ(Uses(), before - 2);
    Frame(before);
    EXPECT_EQ(Uses(), 0);
    EXPECT_FALSE(Attacking());
}

TEST_F(KeltoMelee, AStrikeDamagesTheUnitButAsksForNoBattle) {
    HoldBatInKelto();
    Walker({0, 0, 1.5f});
    ASSERT_TRUE(Attacking());
    Damages.clear();
    HitEvent();
    Frame();
    ASSERT_EQ(Damages.size(), 1u);
    EXPECT_EQ(Damages[0].Reason, DamageReason::MeleeWeapon);
    EXPECT_EQ(BattleRequests(), 0);
}
