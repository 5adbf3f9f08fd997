// The vehicle minigun on a small world at 1/64 s frames with a test wall clock: its rate on the
// wall clock (time scale 1 or 0), a clock set backwards, the records and life of its bullets and
// their launch speed, rounded ricochets over many seeded shots, the muzzle flash, and a gun
// without a bullet template.
#include "VehicleWeaponTestSupport.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/combat/projectiles/ProjectileCollisionDamageSystem.h"
#include "game/combat/projectiles/ProjectileComponents.h"
#include "game/combat/vehicleweapons/VehicleWeapon_MiniGun.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/frame/utils/TimeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;
using Clock = TimeManager::Clock;
using std::chrono::milliseconds;

namespace {

// The start lies far above the clock's zero point, so a test can step hours back from it and still
// have an ordinary time.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::seconds(1'700'000'000);

// Two clocks run side by side here. Frame() moves the simulation by 1/64 s, while the wall clock
// the gun reads stands still until a test changes Now. A test that runs frames without touching
// Now therefore sees no cooldown pass.
class VehicleMiniGun : public VehicleWeaponTest {
protected:
    void SetUp() override {
        // The base creates what the next lines use, so it goes first. The extra system has to be
        // added before Init to be initialised along with the others.
        VehicleWeaponTest::SetUp();
        // Run only by the test that follows a bullet to its impact.
        Systems->Add<ProjectileCollisionDamageSystem>();
        Systems->Init();
        Write("Bullet.json", R"({"name": "Bullet", "layer": 9, "components": [
            {"$type": "Rigidbody", "mass": 0.05, "useGravity": false},
            {"$type": "SphereCollider", "radius": 0.05},
            {"$type": "CollisionCollector"}]})");
        // Its own life of 7 s differs from the gun's 2 s, so the test can tell which of the two a
        // fired bullet got. It names no layer, so the mask check for layer 9 skips it.
        Write("TimedBullet.json", R"({"name": "TimedBullet", "components": [
            {"$type": "Rigidbody", "useGravity": false},
            {"$type": "SphereCollider", "radius": 0.05},
            {"$type": "CollisionCollector"},
            {"$type": "LifeTimeComponent", "_lifeTime": 7}]})");
        Write("Flash.json",
              R"({"name": "Flash", "components": [{"$type": "SelfDestroyTimer", "_seconds": 0.125}]})");
        Now = kStart;
        // The function reads the member at each call, so changing Now is enough to move the wall
        // clock. It captures the fixture, so it must be taken out again before the fixture goes.
        TimeManager::SetNow([this] { return Now; });
    }
    void TearDown() override {
        // Clock function, time scale and layer table are shared by the whole process. Left as they
        // are, the next test would call into a dead fixture, or run with time stopped or with
        // layers 9 and 4 still apart.
        TimeManager::SetNow(nullptr);
        Time::SetTimeScale(1.0f);
        PhysicsLayers::Reset();
        VehicleWeaponTest::TearDown();
    }

    // A gun at the origin turned 90° to the right (firing along +X), its muzzle 1 m ahead.
    VehicleWeapon_MiniGun* Gun(const char* bullet = "Bullet") {
        GameObject* object = GameObject::Create("MiniGun");
        object->GetTransform()->SetRotation(Quat::Euler(0, 90, 0));
        GameObject* muzzle = GameObject::Create("Muzzle");
        muzzle->GetTransform()->SetParent(object->GetTransform(), false);
        // Local +Z becomes world +X through the parent's turn, so the muzzle stands at (1, 0, 0),
        // the point the tests compare with.
        muzzle->GetTransform()->SetLocalPosition({0, 0, 1});
        auto* gun = object->AddComponent<VehicleWeapon_MiniGun>();
        gun->bulletPrefab = Content::LoadTemplate(bullet);
        gun->releasePoint = muzzle->GetTransform();
        return gun;
    }
    // Returns a copy of the entity ids, so a caller can remove bullets while walking the list
    // without changing the filter it iterates.
    std::vector<int> Bullets() {
        std::vector<int> entities;
        for (int e : World().Filter<Projectile>().End()) entities.push_back(e);
        return entities;
    }

    Clock::time_point Now;
};

TEST_F(VehicleMiniGun, ItShootsByTheWallClockWhateverTheTimeScale) {
    // 0.06 s of wall clock a frame: 0.12 ≥ 0.1 > 0.06, so every second frame shoots.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        // Each scale gets a fresh gun that has not shot yet, so frame 0 shoots in both passes
        // although Now runs on from the first.
        VehicleWeapon_MiniGun* gun = Gun();
        gun->SetIsFire(true);
        std::vector<int> shotFrames;
        for (int frame = 0; frame < 10; ++frame) {
            const size_t before = Bullets().size();
            Frame();
            if (Bullets().size() > before) shotFrames.push_back(frame);
            EXPECT_LE(Bullets().size(), before + 1);
            // The clock moves after the frame: frame 0 shoots, frame 1 sees 0.06 s and holds,
            // frame 2 sees 0.12 s and shoots, which gives the even frames.
            Now += milliseconds(60);
        }
        EXPECT_EQ(shotFrames, (std::vector<int>{0, 2, 4, 6, 8}));
        // After frame 9 the clock stands 0.12 s past the shot of frame 8, so another shot would be
        // due at once. The switched-off fire flag is what holds it back.
        gun->SetIsFire(false);
        Frame(3);
        Now += milliseconds(500);
        EXPECT_EQ(Bullets().size(), 5u) << "no shot while not firing";
        // Bullets left over from this pass would add to the count of five expected in the next
        // one.
        for (int e : Bullets()) Remove(World().GetPool<GameObjectComponent>().Get(e).Value.Get());
        Object::DestroyImmediate(gun->GetGameObject());
    }
}

TEST_F(VehicleMiniGun, AShotIsDueWhenNeverShotAfterShootCDOrWhenTheClockWentBack) {
    VehicleWeapon_MiniGun* gun = Gun();
    struct Case {
        const char* Name;
        Clock::time_point Last, Now;
        bool Due;
    };
    // The 99 ms and 101 ms cases bracket the 0.1 s cooldown without landing on it, where rounding
    // could decide. The first and last dates matter because a time difference taken at the ends of
    // the clock's range can overflow.
    const Case cases[] = {
        {"never shot", VehicleWeapon_MiniGun::NeverShot, kStart, true},
        {"never shot, the clock's first date", VehicleWeapon_MiniGun::NeverShot, Clock::time_point::min(),
         true},
        {"never shot, the clock's last date", VehicleWeapon_MiniGun::NeverShot, Clock::time_point::max(),
         true},
        {"just shot", kStart, kStart, false},
        {"0.06 s later", kStart, kStart + milliseconds(60), false},
        {"0.099 s later", kStart, kStart + milliseconds(99), false},
        {"0.101 s later", kStart, kStart + milliseconds(101), true},
        {"the clock went back an hour", kStart, kStart - std::chrono::hours(1), true},
        {"the clock went back 1 ms", kStart, kStart - milliseconds(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Writing the last shot directly puts the gun into each state without firing, so no
        // bullets or frames are involved.
        gun->lastShoot = c.Last;
        EXPECT_EQ(gun->IsShotDue(c.Now), c.Due);
    }
}

TEST_F(VehicleMiniGun, AClockSetBackwardsShootsAtOnceAndCountsFromTheNewTime) {
    VehicleWeapon_MiniGun* gun = Gun();
    gun->SetIsFire(true);
    Frame();
    ASSERT_EQ(Bullets().size(), 1u);
    // If a negative difference merely counted as less than the cooldown, the gun would stay silent
    // for three hours until the clock caught up.
    Now -= std::chrono::hours(3);
    Frame();
    EXPECT_EQ(Bullets().size(), 2u);
    // The shot must store the new, earlier time. From there 0.06 s is too soon and 0.12 s is
    // enough, as on a clock that was not touched.
    EXPECT_EQ(gun->lastShoot, Now);
    Now += milliseconds(60);
    Frame();
    EXPECT_EQ(Bullets().size(), 2u);
    Now += milliseconds(60);
    Frame();
    EXPECT_EQ(Bullets().size(), 3u);
}

TEST_F(VehicleMiniGun, ABulletIsADamageProjectileWithItsLifeAndLeavesAtItsLaunchVelocity) {
    // The layer pair is switched off before the shot, so that the mask the bullet receives can
    // reflect it.
    PhysicsLayers::Current().SetCollides(9, 4, false);
    for (const char* bullet : {"Bullet", "TimedBullet"}) {
        SCOPED_TRACE(bullet);
        VehicleWeapon_MiniGun* gun = Gun(bullet);
        // The values differ from one another, so two fields copied the wrong way round would show.
        // The ricochet count is whole, which leaves nothing to random rounding.
        gun->damage = 3.0f;
        gun->damageRadius = 1.5f;
        gun->forceExplosion = 40.0f;
        gun->RicochetCount = 2.0f;
        gun->Gravity = 4.0f;
        gun->StartVelocity = 30.0f;
        gun->spread = 0.1f;
        gun->HitEffectData.LifeTime = 0.5f;
        // Called directly, Shoot needs neither the fire flag nor a due cooldown. It returns the
        // bullet's entity, which the checks below use to look up its records.
        const int entity = gun->Shoot();
        ASSERT_GE(entity, 0);
        GameObject* object = World().GetPool<GameObjectComponent>().Get(entity).Value.Get();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->ParentObject(), nullptr);
        EXPECT_NEAR(glm::distance(object->GetTransform()->Position(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

        const Projectile& projectile = World().GetPool<Projectile>().Get(entity);
        EXPECT_EQ(projectile.ProjectileType, ProjectileType::Damage);
        EXPECT_EQ(projectile.Transform.Get(), object->GetTransform());
        EXPECT_EQ(projectile.Damage, 3.0f);
        EXPECT_EQ(projectile.DamageRadius, 1.5f);
        EXPECT_EQ(projectile.ForceExplosion, 40.0f);
        EXPECT_EQ(projectile.ForceMode, ForceMode::Impulse);
        EXPECT_EQ(projectile.RicochetCount, 2);
        EXPECT_EQ(projectile.HitEffectData.LifeTime, 0.5f);
        // One bit per layer: bit 4 must be clear for the pair switched off above, while bit 0
        // stays set, so the mask is not simply empty.
        const uint32_t mask = projectile.RaycastLayerMask.value;
        if (object->Layer() == 9) {
            EXPECT_EQ(mask & (1u << 4), 0u) << "a layer the bullet's does not collide with";
            EXPECT_NE(mask & 1u, 0u);
        }

        const LifeTime& life = World().GetPool<LifeTime>().Get(entity);
        EXPECT_EQ(life.total, 2.0f) << "the gun's lifetime, also over the template's own";
        EXPECT_EQ(life.current, 0.0f);

        const ProjectilePhysicsMovement& movement = World().GetPool<ProjectilePhysicsMovement>().Get(entity);
        EXPECT_TRUE(movement.LookRotation);
        // The gun holds gravity as a positive amount, and the bullet gets it as a vector pointing
        // down: 4 becomes (0, -4, 0).
        EXPECT_EQ(movement.Gravity, glm::vec3(0, -4, 0));
        EXPECT_NEAR(glm::distance(movement.StartPosition, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
        const float speed = glm::length(movement.StartVelocity);
        // A spread of 0.1 on a launch speed of 30 allows 27 to 33.
        EXPECT_GE(speed, 30.0f * 0.9f - 1e-3f);
        EXPECT_LE(speed, 30.0f * 1.1f + 1e-3f);
        // Off the forward direction by at most the spread's share.
        EXPECT_LE(glm::length(movement.StartVelocity / 30.0f - glm::vec3(1, 0, 0)), 0.1f + 1e-5f);
        ASSERT_NE(movement.Rigidbody.Get(), nullptr);

        // Registering the bullet's collector stops its body at once; the launch waits for the step.
        Frame();
        // One frame of gravity would already add 4/64 = 0.0625, far above the tolerance, so this
        // also shows that the first step carries the plain launch velocity.
        EXPECT_NEAR(glm::distance(movement.Rigidbody->Velocity(), movement.StartVelocity), 0.0f, 1e-3f);
        Remove(object);
        Object::DestroyImmediate(gun->GetGameObject());
    }
}

TEST_F(VehicleMiniGun, ABulletHitsAUnitLikeAnyProjectile) {
    CollisionCollector* unit = Hurtable("Unit", {8, 0, 0}, 80.0f);
    VehicleWeapon_MiniGun* gun = Gun();
    gun->damage = 3.0f;
    // Without spread the bullet flies straight along +X from the muzzle at 1 m to the unit centred
    // at 8 m, so the hit does not depend on chance.
    gun->spread = 0.0f;
    const int bullet = gun->Shoot();
    ASSERT_GE(bullet, 0);
    std::vector<Request> requests = RunUntilRequests(30);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].To, unit->EcsEntity());
    EXPECT_EQ(requests[0].Value, 3.0f);
    EXPECT_EQ(requests[0].Reason, DamageReason::Projectile);
    // The bullet is marked for destruction rather than gone, so its entity can still be asked
    // here.
    EXPECT_TRUE(World().GetPool<GameObjectDestroy>().Has(bullet))
        << "a hit that did its work spends the bullet";
}

TEST_F(VehicleMiniGun, RicochetsRoundAtRandomPerShot) {
    VehicleWeapon_MiniGun* gun = Gun();
    struct Case {
        float Ricochets;
        int Low, High;  // the whole part, and the one above it
        int MinHigh, MaxHigh;
    };
    // 400 shots: about half of 0.5 round up; a whole number never does.
    const Case cases[] = {{0.5f, 0, 1, 160, 240}, {2.0f, 2, 3, 0, 0}, {1.25f, 1, 2, 60, 140}};
    // A fixed seed makes the same shots round up on each run, so the counts do not vary between
    // runs.
    Random::Seed(20240601);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ricochets);
        gun->RicochetCount = c.Ricochets;
        int high = 0;
        for (int i = 0; i < 400; ++i) {
            const int entity = gun->Shoot();
            ASSERT_GE(entity, 0);
            const int count = World().GetPool<Projectile>().Get(entity).RicochetCount;
            ASSERT_TRUE(count == c.Low || count == c.High) << count;
            high += count == c.High ? 1 : 0;
            // Each bullet goes before the next shot, or 1200 of them would pile up over the three
            // cases.
            Remove(World().GetPool<GameObjectComponent>().Get(entity).Value.Get());
        }
        EXPECT_GE(high, c.MinHigh);
        EXPECT_LE(high, c.MaxHigh);
    }
}

TEST_F(VehicleMiniGun, TheFlashAppearsAtTheMuzzleWithoutAParentAndRemovesItself) {
    VehicleWeapon_MiniGun* gun = Gun();
    gun->flashPrefab = Content::LoadTemplate("Flash");
    gun->Shoot();
    const auto findFlash = [] {
        // A reference that reads as empty once its object is destroyed, unlike a raw pointer. The
        // last check relies on that.
        ObjRef<GameObject> found;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->Name() == "Flash(Clone)") found = root;
        return found;
    };
    const ObjRef<GameObject> flash = findFlash();
    ASSERT_TRUE(flash) << "a flash at the scene root";
    EXPECT_NEAR(glm::distance(flash->GetTransform()->Position(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(flash->GetTransform()->Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // It has no entity to expire with; its timer takes it away after 0.125 s (8 frames).
    Frame(7);
    // Seven frames are 0.109 s, still short of 0.125 s. Two more make 0.141 s, so the check does
    // not hang on the exact frame of removal.
    EXPECT_TRUE(flash);
    Frame(2);
    EXPECT_FALSE(flash);
}

TEST_F(VehicleMiniGun, WithoutABulletTemplateItLogsOnceAndLaunchesNothing) {
    VehicleWeapon_MiniGun* gun = Gun();
    gun->bulletPrefab = {};
    gun->SetIsFire(true);
    LogCapture log;
    // The clock moves 0.2 s a frame, twice the cooldown, so missing shots cannot be put down to
    // waiting. Ten frames of firing must still leave a single error.
    for (int i = 0; i < 10; ++i) {
        Frame();
        Now += milliseconds(200);
    }
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
