// The detonator through the sandbox pipeline: its button blows every marked charge in the press
// frame, and their death consequences follow; one that waits for its attack animation blows them
// at that animation's event, and again at every later event; it never spends a use.
#include "MeleeTestSupport.h"
#include "game/characters/death/DeathComponents.h"
#include "game/combat/melee/Detonator.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class DetonatorPress : public MeleeModeTest {
protected:
    // Boots with the detonator in hand (5 counted uses), with these Detonator fields.
    void HoldDetonator(const std::string& fields = "") {
        WriteWeapon("Detonator", nullptr, R"("HasAmmo": true, "AmmoCount": 5)",
                    R"({"$type": "Detonator", "Animator": {"$obj": "self", "$comp": "Animator"})" +
                        (fields.empty() ? "" : ", " + fields) +
                        R"(}, {"$type": "Animator"}, {"$type": "WeaponAnimationEventHandler"})");
        SetStartWeapons({"Detonator"});
        BootAndSpawn();
        ASSERT_TRUE(EcsFactory::IsValid(Holder()->Weapon));
    }
    // A registered charge that hurts everything within 3 when it goes.
    ObjRef<GameObject> Charge(glm::vec3 at) {
        GameObject* charge = GameObject::Create("C4");
        charge->GetTransform()->SetPosition(at);
        charge->AddComponent<DieByDetonator>();
        auto* blast = charge->AddComponent<DieDamageComponent>();
        blast->Damage = 20;
        blast->DamageRadius = 3;
        EcsFactory::RegisterInEcs(charge, World());
        return ObjRef<GameObject>(charge);
    }
    GameObject* WeaponObject() {
        return World().GetPool<RefComponent<Detonator>>().Get(WeaponEntity()).Value->GetGameObject();
    }
    void AnimationEvent() { WeaponObject()->GetComponent<WeaponAnimationEventHandler>()->Attack(); }
};

}  // namespace

TEST_F(DetonatorPress, WithoutTheAnimationEventEveryChargeGoesInThePressFrameAndItsBlastFollows) {
    HoldDetonator();
    const ObjRef<GameObject> near = Charge({5, 0, 0});
    const ObjRef<GameObject> far = Charge({-40, 0, 30});
    const int victim = EntityOf(Body("Victim", {6, 0, 0}, BattleSide::Enemies));
    Frame(3);
    ASSERT_TRUE(near && far);
    PressDetonator = true;
    Frame();
    EXPECT_FALSE(near);
    EXPECT_FALSE(far);
    EXPECT_TRUE(WeaponObject()->GetComponent<Animator>()->IsTriggerSet("Attack"));
    Frame();  // the blast's request is applied in the frame after the death
    bool hurt = false;
    for (const SeenDamage& d : Damages) hurt |= d.To == victim && d.Value == 20.0f;
    EXPECT_TRUE(hurt);
    EXPECT_EQ(Uses(), 5);
}

TEST_F(DetonatorPress, WaitingForTheAnimationEventTheChargesGoAtThatEventAndAtEveryLaterOne) {
    HoldDetonator(R"("UseAnimationAttackEvent": true)");
    ObjRef<GameObject> charge = Charge({5, 0, 0});
    PressDetonator = true;
    Frame(8);
    EXPECT_TRUE(charge);
    EXPECT_TRUE(WeaponObject()->GetComponent<Animator>()->IsTriggerSet("Attack"));
    AnimationEvent();
    Frame();
    EXPECT_FALSE(charge);

    // No press again: the next event of the same detonator blows what has been laid since.
    charge = Charge({7, 0, 0});
    Frame(8);
    EXPECT_TRUE(charge);
    AnimationEvent();
    Frame();
    EXPECT_FALSE(charge);
    EXPECT_EQ(Uses(), 5);
}

TEST_F(DetonatorPress, AnAnimationEventBeforeAnyPressBlowsNothing) {
    HoldDetonator(R"("UseAnimationAttackEvent": true)");
    const ObjRef<GameObject> charge = Charge({5, 0, 0});
    AnimationEvent();
    Frame(2);
    EXPECT_TRUE(charge);
}
