// The character kit: aim targets listed in the order of enabling, the aimer's aim point, the
// plain projectile's flight and hit, and the shootable weapon's single-projectile load and fire.
#include "../physics/PhysicsTestSupport.h"
#include "engine/content/ContentTypes.h"
#include "engine/core/Log.h"
#include "engine/kit/AimTarget.h"
#include "engine/kit/Aimer.h"
#include "engine/kit/KitProjectile.h"
#include "engine/kit/ShootableWeapon.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs the kit's components in a physics scene and steps time by hand with Frame, so that flights,
// delays and removals are checked at known frame counts. Shot places, prepares and fires a
// projectile without running a frame, which leaves a test free to add damage, listeners or a life
// time before the projectile first moves. KitWeapon builds on this fixture and ties a figure's
// aimer, an aim origin, a dummy and an inert bullet template to a weapon, so its projectiles come
// from the weapon and not from Shot.
class CharacterKit : public engine::test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterContentTypes();
    }
    // A fired projectile at `from` with this velocity and gravity, owned by `owner`.
    KitProjectile* Shot(glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity, GameObject* owner = nullptr) {
        GameObject* o = GameObject::Create("Shot");
        o->GetTransform()->SetPosition(from);
        auto* shot = o->AddComponent<KitProjectile>();
        shot->Prepare(owner, gravity, velocity, LayerMask::Everything(), QueryTriggerInteraction::Ignore);
        shot->Fire();
        return shot;
    }
};

}  // namespace

TEST_F(CharacterKit, AimTargetsAreListedInTheOrderTheyWereEnabled) {
    // Adding the component also enables it, so creation order is the first listing order.
    auto target = [](const char* name) { return GameObject::Create(name)->AddComponent<AimTarget>(); };
    AimTarget* a = target("A");
    AimTarget* b = target("B");
    AimTarget* c = target("C");
    EXPECT_EQ(AimTarget::All(), (std::vector<AimTarget*>{a, b, c}));
    // Turning A off and on again puts it last, {b, c, a}: a target's place comes from its latest
    // enabling, not from its creation.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(AimTarget::All(), (std::vector<AimTarget*>{b, c, a}));
    // Two other ways to leave the list: B's object is deactivated and C's is destroyed. A frame
    // runs before the list is read again.
    b->GetGameObject()->SetActive(false);
    Object::Destroy(c->GetGameObject());
    Frame();
    EXPECT_EQ(AimTarget::All(), (std::vector<AimTarget*>{a}));
    // The aim centre is its own transform unless one is given.
    a->GetTransform()->SetPosition({1, 2, 3});
    EXPECT_EQ(a->AimCenter(), glm::vec3(1, 2, 3));
    Transform* head = GameObject::Create("Head")->GetTransform();
    head->SetPosition({1, 4, 3});
    a->aimCenter = head;
    EXPECT_EQ(a->AimCenter(), glm::vec3(1, 4, 3));
}

TEST_F(CharacterKit, TheAimPointIsWhereTheDummyIs) {
    GameObject* figure = GameObject::Create("Figure");
    Aimer* aimer = figure->AddComponent<Aimer>();
    Transform* chest = GameObject::Create("Chest")->GetTransform();
    chest->SetPosition({0, 1, 0});
    aimer->aimOrigin = chest;
    EXPECT_EQ(aimer->AimOrigin(), chest);
    EXPECT_EQ(aimer->AimPoint(), glm::vec3(0, 1, 1));  // no dummy: just ahead of the origin
    Transform* dummy = GameObject::Create("Dummy")->GetTransform();
    dummy->SetPosition({4, 1, 7});
    // Once a dummy is set its position is returned as it is, and the origin no longer counts.
    aimer->aimDummy = dummy;
    EXPECT_EQ(aimer->AimPoint(), glm::vec3(4, 1, 7));
}

TEST_F(CharacterKit, AProjectileFliesUnderItsVelocityAndGravity) {
    KitProjectile* shot = Shot({0, 10, 0}, {0, 0, 8}, {0, -4, 0});
    // Repeats the flight step by step, velocity before position. The order matters: the first
    // frame already drops the shot by 4 × kFrame², and after 64 frames the opposite order would
    // end 4 × 64 × kFrame² higher.
    glm::vec3 expected(0, 10, 0), velocity(0, 0, 8);
    for (int i = 0; i < 64; ++i) {
        velocity += glm::vec3(0, -4, 0) * engine::test::kFrame;
        expected += velocity * engine::test::kFrame;
    }
    Frame(64);
    EXPECT_NEAR(glm::distance(shot->GetTransform()->Position(), expected), 0.0f, 1e-4f);
    // The projectile also turns to face along its current velocity, so it dips as it falls.
    EXPECT_NEAR(glm::distance(shot->GetTransform()->Forward(), glm::normalize(velocity)), 0.0f, 1e-4f);
}

TEST_F(CharacterKit, AProjectileReportsItsHitPassingItsOwnerAndRemovesItself) {
    // The owner's box stands between the start and the wall, so a shot that did not pass its owner
    // would report a hit near z = 2 first.
    GameObject* owner = StaticBox("Owner", {0, 0, 2});
    GameObject* wall = StaticBox("Wall", {0, 0, 6});
    GameObject* effect = GameObject::CreateInert("Spark");
    Frame();
    KitProjectile* shot = Shot({0, 0, 0}, {0, 0, 32}, {0, 0, 0}, owner);
    KitStatModifier damage;
    damage.Value = 7.0f;
    // Damage, effect and listener are all set after Fire but before the first frame, and the hit
    // still has to carry them.
    shot->PrepareDamage(damage);
    shot->SetHitEffect(effect);
    std::vector<KitProjectileHit> hits;
    shot->OnHit.Add([&](const KitProjectileHit& h) { hits.push_back(h); });
    // The projectile destroys itself on the hit, so the test watches it through an ObjRef, which
    // turns false, and not through the raw pointer.
    ObjRef<GameObject> shotRef(shot->GetGameObject());
    LogCapture log;
    Frame(16);
    // Exactly one hit means that the owner was not reported and the wall was not reported twice.
    // The assertion also guards the reads of hits[0] below.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].ColliderRef.Get(), wall->GetComponent<BoxCollider>());
    // The wall's near face: its centre at 6 less half its depth of 1. The effect's clone must
    // appear at this same point.
    EXPECT_NEAR(hits[0].Point.z, 5.5f, 1e-4f);
    EXPECT_EQ(hits[0].Damage.Value, 7.0f);
    EXPECT_FALSE(shotRef);
    EXPECT_TRUE(log.Has(LogLevel::Debug, "◘ [Projectile Hit] [Shot] [Wall]"));
    GameObject* spark = GameObject::Find("Spark(Clone)");
    ASSERT_NE(spark, nullptr);
    EXPECT_NEAR(spark->GetTransform()->Position().z, 5.5f, 1e-4f);
}

TEST_F(CharacterKit, AnUnspentProjectileRemovesItselfAfterItsLifeTime) {
    KitProjectile* shot = Shot({0, 50, 0}, {0, 0, 1}, {0, 0, 0});
    shot->lifeTime = 0.5f;
    ObjRef<GameObject> ref(shot->GetGameObject());
    // Brackets the end of the life time: still there after 31 frames, gone after 33.
    Frame(31);
    EXPECT_TRUE(ref);
    Frame(2);
    EXPECT_FALSE(ref);
}

namespace {

class KitWeapon : public CharacterKit {
protected:
    void SetUp() override {
        CharacterKit::SetUp();
        Figure = GameObject::Create("Figure");
        Aimer* aimer = Figure->AddComponent<Aimer>();
        Chest = GameObject::Create("Chest")->GetTransform();
        Chest->SetParent(Figure->GetTransform(), false);
        Chest->SetLocalPosition({0, 1, 0});
        Dummy = GameObject::Create("Dummy")->GetTransform();
        // Level with the chest at (0, 1, 0), so the aim direction is exactly +x and a power of 10
        // gives the velocity (10, 0, 0).
        Dummy->SetPosition({10, 1, 0});
        aimer->aimOrigin = Chest;
        aimer->aimDummy = Dummy;
        Gun = GameObject::Create("Gun")->AddComponent<ShootableWeapon>();
        Gun->owner = Figure;
        Gun->aimOrigin = Chest;
        Gun->power = 10.0f;
        Gun->ammunition = 2;
        GameObject* bullet = GameObject::CreateInert("Bullet");
        // The offset is in the bullet's own space: fired along +x, its 0.5 along z becomes 0.5
        // along world x.
        bullet->AddComponent<KitProjectile>()->positionOffset = {0, 0, 0.5f};
        Gun->projectile = bullet;
    }
    GameObject* Figure = nullptr;
    Transform* Chest = nullptr;
    Transform* Dummy = nullptr;
    ShootableWeapon* Gun = nullptr;
};

}  // namespace

TEST_F(KitWeapon, OneProjectileLoadsAtTheAimOriginAndFliesTowardTheAimPoint) {
    int loaded = 0, fired = 0;
    // Both listeners must be in place before the release, because loading and firing happen within
    // that one call, with no frame between.
    Gun->OnProjectileLoaded.Add([&](GameObject*) { ++loaded; });
    Gun->OnProjectileFired.Add([&](GameObject*) { ++fired; });
    LogCapture log;
    Gun->ReleaseProjectile();  // loads at fire time by default
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(Gun->projectileInstance);
    GameObject* bullet = GameObject::Find("Bullet(Clone)");
    ASSERT_NE(bullet, nullptr);
    // Fired facing +x, then moved by its offset along its own forward.
    EXPECT_NEAR(glm::distance(bullet->GetTransform()->Position(), glm::vec3(0.5f, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(bullet->GetComponent<KitProjectile>()->Velocity(), glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
    // The whole list is compared, so the order of the lines, their exact text and the absence of
    // any other debug line all count.
    EXPECT_EQ(log.Texts(LogLevel::Debug),
              (std::vector<std::string>{"◘ [Projectile Equiped] [Bullet(Clone)] ", "◘ [Projectile Released] [Bullet(Clone)]"}));
    Frame(2);
    EXPECT_EQ(Gun->ammunition, 1);
}

TEST_F(KitWeapon, TheAmmunitionRunsOutAndThenNothingLoads) {
    // Three releases for two rounds: the count goes 2, 1, 0 and must then stay at 0. One step
    // further would be -1, which means no limit.
    for (int shot = 0; shot < 3; ++shot) {
        Gun->ReleaseProjectile();
        Frame(2);
    }
    EXPECT_EQ(Gun->ammunition, 0);
    EXPECT_FALSE(Gun->HasAmmunition());
    Gun->EquipProjectile();
    EXPECT_FALSE(Gun->projectileInstance);
    Gun->ammunition = -1;  // no limit
    // Reducing an unlimited count must not turn it into an empty one.
    Gun->ReduceAmmunition(5);
    EXPECT_TRUE(Gun->HasAmmunition());
}

TEST_F(KitWeapon, AMissingTemplateIsOneErrorLineAndTheDiscardIsQuiet) {
    Gun->projectile = nullptr;
    LogCapture log;
    Gun->EquipProjectile();
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"ShootableWeapon: projectile is missing or not a template"});
    // Nothing was loaded, so there is no instance to discard and no debug line may appear.
    Gun->DestroyProjectileInstance();
    EXPECT_TRUE(log.Texts(LogLevel::Debug).empty());
}

TEST_F(KitWeapon, ACallForTwoFramesLaterRunsInTheSecondFrameAndStopsWithTheWeapon) {
    int calls = 0;
    Gun->CallInTwoFrames([&] { ++calls; });
    Frame();
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    Gun->CallInTwoFrames([&] { ++calls; });
    Frame();
    // One of the two frames has passed when the weapon is deactivated. Three more would be enough
    // for the call to run, so a count still at 1 shows that it was dropped.
    Gun->GetGameObject()->SetActive(false);
    Frame(3);
    EXPECT_EQ(calls, 1);
}
