// Aiming and shooting through the sandbox pipeline: the aim state, the aimed trajectory from the
// main camera, the shot on release along the last aimed frame, automatic fire at its rate in game
// time, several projectiles per shot, the raised launch, a shot straight up, the charge held in hand
// with its fuse, and shots that wait for the attack animation's event.
#include "WeaponTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Math.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/combat/shooting/PlayerProjectileTrajectorySystem.h"
#include "game/combat/shooting/WeaponAnimationEventHandler.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/frame/utils/TransformExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

constexpr const char* kCharge = R"("PreInstantiateProjectile": true, "ReloadPreInstantiateProjectileTime": 1,
    "PreInstantiateProjectilePrefab": {"$template": "Charge"}, "ProjectileLifeTime": 3)";

class Shooting : public WeaponModeTest {
protected:
    void SetUp() override {
        WeaponModeTest::SetUp();
        Write("Charge.json",
              R"({"name": "Charge", "components": [{"$type": "LifeTimeComponent", "_lifeTime": 3}]})");
    }
    // Writes the weapon "Gun" (a Shootable with these extra fields) as the one start weapon.
    void WriteGun(const char* shootable = "", const std::string& config = "",
                  const std::string& components = "", const std::string& children = "") {
        WriteWeapon("Gun", shootable, config, components, children);
        SetStartWeapons({"Gun"});
    }
    // Boots with the gun in hand.
    void HoldGun(const char* shootable = "", const std::string& config = "",
                 const std::string& components = "", const std::string& children = "") {
        WriteGun(shootable, config, components, children);
        BootAndSpawn();
        ASSERT_NE(Holder(), nullptr);
        ASSERT_TRUE(EcsFactory::IsValid(Holder()->Weapon));
    }
    const ProjectilePhysicsMovement& Movement(int projectile) {
        return World().GetPool<ProjectilePhysicsMovement>().Get(projectile);
    }
    GameObject* ObjectOf(int entity) {
        return World().GetPool<GameObjectComponent>().Get(entity).Value.Get();
    }
    glm::vec3 Muzzle() { return HeldShootable()->SpawnProjectileDummy->Position(); }
    const ProjectileTrajectory& Trajectory() {
        return World().GetPool<ProjectileTrajectory>().Get(WeaponEntity());
    }
    int Uses() { return World().GetPool<WeaponDataComponent>().Get(WeaponEntity()).WeaponData->AmmoCount; }
    // Projectiles launched since the last call.
    std::vector<int> NewShots() {
        std::vector<int> out;
        for (int entity : Projectiles())
            if (_seen.insert({entity, World().GetEntityGen(entity)}).second) out.push_back(entity);
        return out;
    }
    // Every later shot counts as new (a new scene's world reuses entity ids).
    void ForgetShots() { _seen.clear(); }
    // The in-hand charge's entity, or -1.
    int Charge() {
        const Shootable* shootable = HeldShootable();
        return shootable->InHandProjectile && EcsFactory::IsValid(shootable->InHandProjectileEntity)
                   ? shootable->InHandProjectileEntity.Id
                   : -1;
    }

private:
    std::set<std::pair<int, int>> _seen;
};

float Angle(glm::vec3 a, glm::vec3 b) {
    return Vec3::Angle(a, b);
}

// Azimuth (degrees) of `direction` about `centre`, in the frame that looks along the centre.
float Azimuth(glm::vec3 centre, glm::vec3 direction) {
    glm::quat frame;
    TransformExtensions::TryGetLookRotation(centre, false, frame);
    const glm::vec3 local = glm::inverse(frame) * direction;
    return glm::degrees(std::atan2(local.y, local.x));
}

}  // namespace

TEST_F(Shooting, TheAimFollowsTheJoystickAndAimsFromTheMuzzleAtWhatTheViewsCentreHits) {
    HoldGun(R"("ProjectileGravityPower": 3, "ProjectileLifeTime": 1.5)");
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({20, 20, 1});
    wall->GetTransform()->SetPosition({0, 0.7f, 10.5f});
    Frame();
    const int player = PlayerEntity();
    const int weapon = WeaponEntity();
    EXPECT_FALSE(World().GetPool<ProjectileTrajectory>().Has(weapon)) << "nothing is aimed before the aim";

    Aiming = true;
    Frame();
    EXPECT_TRUE(World().GetPool<AimComponent>().Has(player));
    ASSERT_TRUE(World().GetPool<ProjectileTrajectory>().Has(weapon));
    const glm::vec3 muzzle = Muzzle();
    EXPECT_EQ(Trajectory().StartPosition, muzzle);
    EXPECT_LT(glm::distance(glm::normalize(Trajectory().StartVelocity),
                            glm::normalize(glm::vec3(0, 0.7f, 10) - muzzle)),
              1e-5f);
    EXPECT_NEAR(glm::length(Trajectory().StartVelocity), 20.0f, 1e-4f);
    EXPECT_EQ(Trajectory().Gravity, glm::vec3(0, -3, 0));
    EXPECT_FLOAT_EQ(Trajectory().LifeTime, 1.5f);

    // Nothing in the way: the point 100 units along the view.
    Object::DestroyImmediate(wall);
    MainCamera->SetRotation(Quat::Euler(0, 90, 0));
    Frame();
    const glm::vec3 far = glm::vec3(0, 0.7f, 0) + glm::vec3(100, 0, 0);
    EXPECT_LT(glm::distance(glm::normalize(Trajectory().StartVelocity), glm::normalize(far - Muzzle())),
              1e-5f);

    Aiming = false;
    Frame();
    EXPECT_FALSE(World().GetPool<AimComponent>().Has(player));
    EXPECT_FALSE(World().GetPool<FinishAim>().Has(player)) << "FinishAim lasts its frame only";
    EXPECT_EQ(NewShots().size(), 1u);
}

TEST_F(Shooting, ThePreviewIsAskedForInEachAimedFrame) {
    WriteGun(R"("ProjectilesCount": 4, "BetweenProjectilesAngle": 7, "DamageRadius": 2)");
    int previews = 0;
    ScopedStandIn drawer("ProjectileTrajectoryDrawerSystem", [&](EcsSystems& systems) {
        auto& draws = systems.GetWorld().GetPool<DrawProjectileTrajectory>();
        for (int entity : systems.GetWorld().Filter<DrawProjectileTrajectory>().End()) {
            const DrawProjectileTrajectory& draw = draws.Get(entity);
            EXPECT_EQ(draw.ProjectilesCount, 4);
            EXPECT_EQ(draw.BetweenProjectilesAngle, 7.0f);
            EXPECT_EQ(draw.DamageRadius, 2.0f);
            EXPECT_EQ(draw.RayCastLayerMask, LayerMask::Everything());
            ++previews;
        }
    });
    BootAndSpawn();
    Frame(2);
    EXPECT_EQ(previews, 0);
    Aiming = true;
    Frame(3);
    Aiming = false;
    Frame(2);
    EXPECT_EQ(previews, 3);
}

TEST_F(Shooting, OneProjectileFliesExactlyAlongTheAimedVelocity) {
    HoldGun(R"("Damage": 7, "ProjectileRicochetCount": 2, "ProjectileType": "Sticker")");
    MainCamera->SetRotation(Quat::Euler(-20, 15, 0));
    Aiming = true;
    Frame();
    const ProjectileTrajectory aimed = Trajectory();
    Aiming = false;
    Frame();
    const auto shots = NewShots();
    ASSERT_EQ(shots.size(), 1u);
    const int shot = shots[0];
    EXPECT_EQ(Movement(shot).StartVelocity, aimed.StartVelocity);
    EXPECT_EQ(Movement(shot).StartPosition, aimed.StartPosition);
    EXPECT_EQ(Movement(shot).Gravity, aimed.Gravity);
    EXPECT_TRUE(Movement(shot).LookRotation);
    const Projectile& projectile = World().GetPool<Projectile>().Get(shot);
    EXPECT_EQ(projectile.Damage, 7.0f);
    EXPECT_EQ(projectile.RicochetCount, 2);
    EXPECT_EQ(projectile.ProjectileType, ProjectileType::Sticker);
    EXPECT_EQ(projectile.CurrentRicochetCount, 0);
    EXPECT_EQ(projectile.Transform.Get(), ObjectOf(shot)->GetTransform());
    EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(shot).total, 2.0f);

    GameObject* object = ObjectOf(shot);
    const glm::vec3 direction = glm::normalize(aimed.StartVelocity);
    EXPECT_LT(glm::distance(object->GetTransform()->Position(), aimed.StartPosition), 1e-4f);
    EXPECT_LT(glm::distance(object->GetTransform()->Forward(), direction), 1e-4f);
    // The body takes the launch velocity at the next physics step and keeps it.
    Frame();
    Rigidbody* body = object->GetComponent<Rigidbody>();
    EXPECT_EQ(Movement(shot).Rigidbody.Get(), body);
    EXPECT_LT(glm::distance(body->Velocity(), aimed.StartVelocity), 1e-3f);
    Frame(10);
    EXPECT_LT(glm::distance(body->Velocity(), aimed.StartVelocity), 1e-3f);
}

// The release frame does not aim: the shot takes the trajectory of the last aimed frame, which
// followed the view while aiming.
TEST_F(Shooting, AReleaseFiresAlongTheLastAimedFramesTrajectory) {
    HoldGun();
    Aiming = true;
    MainCamera->SetRotation(Quat::Euler(0, 0, 0));
    Frame();
    const glm::vec3 first = Trajectory().StartVelocity;
    MainCamera->SetRotation(Quat::Euler(0, 30, 0));
    Frame();
    const glm::vec3 last = Trajectory().StartVelocity;
    EXPECT_GT(Angle(first, last), 25.0f) << "each aimed frame aims again";

    MainCamera->SetRotation(Quat::Euler(0, 60, 0));
    Aiming = false;
    Frame();
    const auto shots = NewShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(Movement(shots[0]).StartVelocity, last);
    EXPECT_EQ(Trajectory().StartVelocity, last) << "kept after the aim ends";
}

TEST_F(Shooting, AnAutomaticWeaponFiresAtMostOncePerQuarterSecondOfGameTimeAndNotWhilePaused) {
    HoldGun(R"("Automatic": true, "AttackSpeed": 4)");
    Frame(20);  // game time well past the first quarter second
    std::vector<int> shotFrames;
    Aiming = true;
    for (int frame = 1; frame <= 64; ++frame) {
        Frame();
        for (size_t i = NewShots().size(); i > 0; --i) shotFrames.push_back(frame);
    }
    ASSERT_EQ(shotFrames.size(), 4u);
    EXPECT_EQ(shotFrames[0], 1) << "the first shot comes at once";
    for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 16);

    Time::SetTimeScale(0.0f);
    Frame(100);
    EXPECT_TRUE(NewShots().empty()) << "paused";
    Time::SetTimeScale(1.0f);
    Frame(16);
    EXPECT_EQ(NewShots().size(), 1u);
    Aiming = false;
    Frame(20);
    EXPECT_TRUE(NewShots().empty()) << "no shot on release";
}

TEST_F(Shooting, FiveProjectilesWithASpreadOfTenAreTheCentreAndFourAtQuarterTurns) {
    HoldGun(R"("ProjectilesCount": 5, "BetweenProjectilesAngle": 10)");
    MainCamera->SetRotation(Quat::Euler(-10, 40, 0));
    AimAndRelease(1);
    const glm::vec3 centre = glm::normalize(Trajectory().StartVelocity);
    const auto shots = NewShots();
    ASSERT_EQ(shots.size(), 5u);
    std::vector<glm::vec3> ring;
    int centred = 0;
    for (int shot : shots) {
        const glm::vec3 velocity = Movement(shot).StartVelocity;
        EXPECT_NEAR(glm::length(velocity), 20.0f, 1e-3f);
        if (glm::distance(glm::normalize(velocity), centre) < 1e-6f) {
            ++centred;
            continue;
        }
        EXPECT_LE(Angle(velocity, centre), 10.0f + 1e-3f);
        ring.push_back(glm::normalize(velocity));
    }
    EXPECT_EQ(centred, 1);
    ASSERT_EQ(ring.size(), 4u);
    const float start = Azimuth(centre, ring[0]);
    for (size_t i = 0; i < ring.size(); ++i)
        EXPECT_NEAR(std::fmod(Azimuth(centre, ring[i]) - start + 720.0f, 360.0f), 90.0f * i, 0.05f) << i;
}

// ShootAngle lifts the launch in the vertical plane of the muzzle-to-target direction.
TEST_F(Shooting, AShootAngleOfTenRaisesTheLaunchTenDegrees) {
    HoldGun(R"("ShootAngle": 10)");
    MainCamera->SetRotation(Quat::Euler(5, -35, 0));
    Aiming = true;
    Frame();
    const glm::vec3 target = MainCamera->Position() + MainCamera->Forward() * 100.0f;
    const glm::vec3 aimed = glm::normalize(target - Muzzle());
    const glm::vec3 raised = glm::normalize(Trajectory().StartVelocity);
    EXPECT_NEAR(Angle(aimed, raised), 10.0f, 1e-2f);
    EXPECT_NEAR(std::asin(raised.y) - std::asin(aimed.y), glm::radians(10.0f), 2e-4f);
    EXPECT_NEAR(std::atan2(raised.x, raised.z), std::atan2(aimed.x, aimed.z), 1e-4f) << "same heading";
    // Straight up there is no vertical plane: the direction stays.
    EXPECT_EQ(PlayerProjectileTrajectorySystem::Raise({0, 1, 0}, 10.0f), glm::vec3(0, 1, 0));
}

// A shot whose centre is world up: every projectile gets a finite look rotation along its flight.
TEST_F(Shooting, AShotStraightUpHasAValidFrameForEveryProjectile) {
    HoldGun(R"("ProjectilesCount": 5, "BetweenProjectilesAngle": 10)");
    Aiming = true;
    Frame();
    // The release frame fires what was aimed last; aim straight up through the record itself.
    World().GetPool<ProjectileTrajectory>().Get(WeaponEntity()).StartVelocity = {0, 20, 0};
    Aiming = false;
    Frame();
    const auto shots = NewShots();
    ASSERT_EQ(shots.size(), 5u);
    for (int shot : shots) {
        const glm::vec3 velocity = Movement(shot).StartVelocity;
        ASSERT_FALSE(std::isnan(velocity.x) || std::isnan(velocity.y) || std::isnan(velocity.z));
        EXPECT_NEAR(glm::length(velocity), 20.0f, 1e-3f);
        EXPECT_LE(Angle(velocity, {0, 1, 0}), 10.0f + 1e-3f);
        const glm::quat rotation = ObjectOf(shot)->GetTransform()->Rotation();
        ASSERT_FALSE(std::isnan(rotation.w));
        EXPECT_LT(glm::distance(rotation * glm::vec3(0, 0, 1), glm::normalize(velocity)), 1e-4f);
    }
    EXPECT_EQ(Movement(shots[0]).StartVelocity, glm::vec3(0, 20, 0));
}

// The charge waits in hand with its fuse stopped; aiming lights it; the shot keeps what is left of
// the fuse, at least 0.1 s.
TEST_F(Shooting, AChargeFliesForWhatIsLeftOfItsFuse) {
    struct Case {
        int AimedFrames;
        float LifeTime;
    };
    const Case cases[] = {{96, 1.5f}, {189, 0.1f}, {1, 3.0f - 1.0f / 64}};
    HoldGun(kCharge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AimedFrames);
        Frame(70);  // a charge is back in hand
        const int charge = Charge();
        ASSERT_GE(charge, 0);
        EXPECT_TRUE(World().GetPool<StopLifeTime>().Has(charge));
        EXPECT_EQ(World().GetPool<Parent>().Get(charge).Entity.Id, WeaponEntity());
        EXPECT_EQ(ObjectOf(charge)->GetTransform()->Parent(), HeldShootable()->SpawnProjectileDummy.Get());
        EXPECT_FLOAT_EQ(World().GetPool<LifeTime>().Get(charge).current, 0.0f);

        AimAndRelease(c.AimedFrames);
        const auto shots = NewShots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(World().GetPool<LifeTime>().Get(shots[0]).total, c.LifeTime, 1e-5f);
        EXPECT_FALSE(HeldShootable()->InHandProjectile) << "the charge left with the shot";
        const ObjRef<GameObject> flying(ObjectOf(shots[0]));
        const int frames = static_cast<int>(std::ceil(c.LifeTime * 64.0f - 1e-3f));
        Frame(frames - 2);
        EXPECT_TRUE(flying);
        Frame();
        EXPECT_FALSE(flying) << "gone after " << frames << " frames of flight";
    }
}

// The death consequences see the charge that left with a shot marked to vanish quietly, and a
// charge whose fuse burnt out in hand as an ordinary dying object.
TEST_F(Shooting, AChargeLeavesWithTheShotQuietlyButBurnsOutAsAnOrdinaryDeath) {
    WriteGun(kCharge);
    std::vector<std::pair<bool, bool>> deaths;  // without damage, without effect
    int charge = -1;
    ScopedStandIn death("DieDamageSystem", [&](EcsSystems& systems) {
        EcsWorld& world = systems.GetWorld();
        if (charge >= 0 && world.GetPool<GameObjectDestroy>().Has(charge))
            deaths.push_back({world.GetPool<DieWithoutDamage>().Has(charge),
                              world.GetPool<DieWithoutEffect>().Has(charge)});
    });
    BootAndSpawn();
    charge = Charge();
    ASSERT_GE(charge, 0);
    AimAndRelease(2);
    ASSERT_EQ(NewShots().size(), 1u);
    EXPECT_EQ(deaths, (std::vector<std::pair<bool, bool>>{{true, true}}));

    Frame(70);
    charge = Charge();
    ASSERT_GE(charge, 0);
    Aiming = true;
    Frame(192);
    EXPECT_EQ(deaths, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

// A charge whose fuse burns out in hand is gone, a release then fires nothing and spends nothing,
// and a new charge comes after the reload time.
TEST_F(Shooting, AChargeThatBurnsOutInHandIsReloadedAndItsReleaseFiresNothing) {
    HoldGun(kCharge, R"("HasAmmo": true, "AmmoCount": 4)");
    Frame();
    const ObjRef<GameObject> charge(ObjectOf(Charge()));
    ASSERT_TRUE(charge);
    Aiming = true;
    Frame(192);
    EXPECT_FALSE(charge) << "its three seconds of fuse ran out";
    Aiming = false;
    Frame();
    EXPECT_TRUE(NewShots().empty());
    EXPECT_EQ(Uses(), 4);
    EXPECT_EQ(Charge(), -1);
    Frame(63);
    ASSERT_GE(Charge(), 0) << "reloaded after a second";
    EXPECT_TRUE(World().GetPool<StopLifeTime>().Has(Charge()));
}

// With the animation's event the use is paid on release and the shot leaves at the event, as
// aimed then. The animator's "Attack" event reaches the handler on the weapon's root directly, or
// through the relay beside an animator on a child object.
TEST_F(Shooting, AShotThatWaitsForTheAttackEventIsPaidOnReleaseAndLeavesAtTheEvent) {
    constexpr const char* kAnimator = R"({"$type": "Animator", "States": [{"Name": "Idle", "Loop": true},
        {"Name": "Attack", "Length": 0.5, "Trigger": "Attack", "Next": "Idle",
         "Events": [{"Time": 0.25, "Function": "Attack"}]}]})";
    struct Layout {
        const char* Name;
        const char* Shootable;
        std::string Components;
        std::string Children;
    };
    const Layout layouts[] = {
        {"animator on the root",
         R"("UseAnimationAttackEvent": true, "Animator": {"$obj": "self", "$comp": "Animator"})",
         std::string(kAnimator) + R"(, {"$type": "WeaponAnimationEventHandler"})", ""},
        {"animator on a child",
         R"("UseAnimationAttackEvent": true, "Animator": {"$obj": "model", "$comp": "Animator"})",
         R"({"$type": "WeaponAnimationEventHandler"})",
         std::string(R"({"id": "model", "name": "Model", "components": [)") + kAnimator +
             R"(, {"$type": "WeaponAnimationEventHandlerHelper",
                   "_handler": {"$obj": "self", "$comp": "WeaponAnimationEventHandler"}}]})"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        ForgetShots();
        HoldGun(layout.Shootable, R"("HasAmmo": true, "AmmoCount": 4)", layout.Components, layout.Children);
        AimAndRelease(2);
        EXPECT_EQ(Uses(), 3);
        EXPECT_TRUE(NewShots().empty());
        EXPECT_TRUE(World().GetPool<WaitWeaponAttackEvent>().Has(WeaponEntity()));
        const glm::vec3 aimed = Trajectory().StartVelocity;

        int frames = 0;
        while (NewShots().empty() && frames < 64) {
            Frame();
            ++frames;
        }
        EXPECT_GE(frames, 15) << "a quarter second into the attack";
        EXPECT_LE(frames, 18);
        EXPECT_FALSE(World().GetPool<WaitWeaponAttackEvent>().Has(WeaponEntity()));
        EXPECT_EQ(Uses(), 3);
        const auto all = Projectiles();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(Movement(all[0]).StartVelocity, aimed);
    }
}

// The event comes after the charge went off in hand: the shot is lost and its use stays spent.
TEST_F(Shooting, AWaitingShotWhoseChargeBurntOutIsLostWithItsUse) {
    const std::string shootable = std::string(kCharge) + R"(, "UseAnimationAttackEvent": true)";
    HoldGun(shootable.c_str(), R"("HasAmmo": true, "AmmoCount": 4)",
            R"({"$type": "WeaponAnimationEventHandler"})");
    Frame();
    AimAndRelease(100);
    EXPECT_EQ(Uses(), 3);
    Frame(95);  // the fuse, lit by the aim, runs out
    EXPECT_EQ(Charge(), -1);
    auto* handler =
        World().GetPool<RefComponent<WeaponAnimationEventHandler>>().Get(WeaponEntity()).Value.Get();
    ASSERT_NE(handler, nullptr);
    handler->Attack();
    Frame();
    EXPECT_TRUE(NewShots().empty());
    EXPECT_FALSE(World().GetPool<WaitWeaponAttackEvent>().Has(WeaponEntity()));
    EXPECT_EQ(Uses(), 3);

    // With a charge in hand the same event does fire a waiting shot.
    Frame(70);
    ASSERT_GE(Charge(), 0);
    AimAndRelease(2);
    handler->Attack();
    Frame();
    EXPECT_EQ(NewShots().size(), 1u);
    EXPECT_EQ(Uses(), 2);
}

// The content check of a shootable: a projectile template with a body, a spawn dummy, the in-hand
// template when it holds one, and a drawer on the aim preview's template when it has one.
TEST_F(Shooting, TheContentCheckNamesWhatAShootableLacks) {
    GameObject* body = GameObject::CreateInert("Shot");
    body->AddComponent<Rigidbody>();
    GameObject* bare = GameObject::CreateInert("Bare");
    GameObject* dummy = GameObject::Create("Muzzle");
    struct Case {
        const char* Name;
        GameObject* Prefab;
        bool Dummy;
        bool InHand;
        std::vector<std::string> Errors;
        GameObject* Preview = nullptr;
    };
    const Case cases[] = {
        {"complete", body, true, false, {}},
        {"no projectile", nullptr, true, false, {"Gun Shootable missing ProjectilePrefab"}},
        {"no body", bare, true, false, {"Gun Shootable's ProjectilePrefab has no Rigidbody"}},
        {"no dummy", body, false, false, {"Gun Shootable missing SpawnProjectileDummy"}},
        {"in hand without template",
         body,
         true,
         true,
         {"Gun Shootable missing PreInstantiateProjectilePrefab"}},
        {"a preview without a drawer",
         body,
         true,
         false,
         {"Gun Shootable's ProjectileTrajectoryDrawerPrefab has no ProjectileTrajectoryDrawer"},
         bare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GameObject* gun = GameObject::CreateInert("Gun");
        Shootable* shootable = gun->AddComponent<Shootable>();
        shootable->ProjectilePrefab = ObjRef<GameObject>(c.Prefab);
        if (c.Dummy) shootable->SpawnProjectileDummy = dummy->GetTransform();
        shootable->PreInstantiateProjectile = c.InHand;
        shootable->ProjectileTrajectoryDrawerPrefab = ObjRef<GameObject>(c.Preview);
        LogCapture log;
        EXPECT_EQ(shootable->Validate(std::string("Gun"), IValidate::Mode::Prefab), c.Errors.empty());
        EXPECT_EQ(log.Texts(LogLevel::Error), c.Errors);
        Object::DestroyImmediate(gun);
    }
    Object::DestroyImmediate(body);
    Object::DestroyImmediate(bare);
}
