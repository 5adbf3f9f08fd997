// The multi-pellet shotgun: the fan of directions, the velocities with the aim angle, the damage
// by charge, and loading, firing and discarding its pellets on a small scene.
#include "KitWeaponTestSupport.h"
#include "engine/core/Log.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using game::test::KitWeaponTest;

namespace {

// The heading is measured from +z towards +x in degrees and ignores y: (1, 0, 0) gives 90. A
// vector with no horizontal part gives 0, so the result alone does not prove that there is a
// heading.
float YawOf(glm::vec3 d) { return std::atan2(d.x, d.z) * 180.0f / glm::pi<float>(); }
// Dividing the height by the horizontal length inside atan2 keeps straight down well defined: it
// gives -90 instead of dividing by zero.
float ElevationOf(glm::vec3 d) {
    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / glm::pi<float>();
}
// Inverse of YawOf for level directions: 90 degrees gives (1, 0, 0). The result has unit length,
// so a multiple of it is an expected velocity of exactly that speed.
glm::vec3 FromYaw(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}
bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Pellet i is expected (i - (count - 1) / 2) * spacing away from the aim. Four pellets at 10
// degrees start at -1.5 * 10 = -15 and have none in the middle, while an odd count puts one on the
// aim itself. A spacing of 0 still yields every pellet, all in the same direction.
TEST(ShotgunFan, PelletsLeaveSymmetricAboutTheAimAtTheirSpacing) {
    struct Case {
        int count;
        float between;
        std::vector<float> yaws;  // about the aim direction
    };
    const Case cases[] = {
        {3, 10.0f, {-10, 0, 10}},
        {4, 10.0f, {-15, -5, 5, 15}},
        {5, 8.0f, {-16, -8, 0, 8, 16}},
        {2, 0.0f, {0, 0}},
    };
    const float centreYaw = 30.0f;  // a heading off +z, so a fan about +z would be caught
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pellets " << c.between << " degrees apart");
        const std::vector<glm::vec3> fan = Shotgun::GetConeProjectileDirections(FromYaw(centreYaw), c.count, c.between);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(fan.size(), c.yaws.size());
        for (size_t i = 0; i < fan.size(); ++i) {
            // Plain subtraction is enough here: the yaws stay between 14 and 46 degrees, far from
            // the jump of atan2 at 180.
            EXPECT_NEAR(YawOf(fan[i]) - centreYaw, c.yaws[i], 1e-3f) << "pellet " << i;
            EXPECT_NEAR(glm::length(fan[i]), 1.0f, 1e-5f);
        }
    }
}

// With several pellets the centre is flattened and brought back to unit length before it is
// turned, so a raised aim loses its height but no speed. A single pellet skips that step, which is
// why it is compared for exact equality, even for an aim straight down.
TEST(ShotgunFan, TheFanIsHorizontalWhileOnePelletKeepsTheCentreAsItIs) {
    const glm::vec3 raised = glm::normalize(glm::vec3(0.3f, 0.5f, 0.8f));
    for (const glm::vec3& d : Shotgun::GetConeProjectileDirections(raised, 3, 10.0f)) {
        EXPECT_FLOAT_EQ(d.y, 0.0f);
        EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
    }
    const glm::vec3 down(0, -1, 0);
    for (const glm::vec3& centre : {raised, down}) {
        const std::vector<glm::vec3> one = Shotgun::GetConeProjectileDirections(centre, 1, 10.0f);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0], centre);
    }
    // Straight down has no heading to fan about: every direction is zero, not a made-up one.
    for (const glm::vec3& d : Shotgun::GetConeProjectileDirections(down, 3, 10.0f)) EXPECT_EQ(d, glm::vec3(0.0f));
}

// The marker stands 10 units from the chest but the speed is 20, so the distance to the marker
// gives only the direction and never the power.
TEST_F(KitWeaponTest, EachVelocityIsItsFanDirectionTimesThePowerAndTheAimAngleLiftsIt) {
    Gun->m_ProjectilesCount = 3;
    Gun->m_ProjectileBetweenAngle = 10.0f;
    Marker->SetPosition(Chest->Position() + 10.0f * FromYaw(-20.0f));
    Gun->EquipProjectile();
    ASSERT_EQ(Gun->ProjectileInstances.size(), 3u);

    Gun->CalculateVelocities();
    ASSERT_EQ(Gun->Velocities.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the offset i - 1 gives yaws of -30, -20 and -10 degrees.
        const glm::vec3 expected = 20.0f * FromYaw(-20.0f + 10.0f * float(i - 1));
        EXPECT_NEAR(glm::distance(Gun->Velocities[i], expected), 0.0f, 1e-4f) << i;
    }

    Gun->useAimAngle = true;
    Gun->aimAngle = 25.0f;
    // The second call works on the same weapon, so the size check that follows also shows that the
    // old velocities are replaced and not added to.
    Gun->CalculateVelocities();
    ASSERT_EQ(Gun->Velocities.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ElevationOf(Gun->Velocities[i]), 25.0f, 1e-3f) << i;
        EXPECT_NEAR(YawOf(Gun->Velocities[i]), -20.0f + 10.0f * float(i - 1), 1e-3f) << i;
        // The lift is a rotation, so the speed stays 20: at 25 degrees about 18.1 of it is
        // horizontal and 8.5 vertical. Adding an upward part instead would make the pellets
        // faster.
        EXPECT_NEAR(glm::length(Gun->Velocities[i]), 20.0f, 1e-4f) << i;
    }
}

// The lift turns a direction about an axis perpendicular to both it and gravity. A direction along
// gravity, or a zero one, has no such axis, and normalising the zero cross product would give NaN.
// Such velocities must come through unturned.
TEST_F(KitWeaponTest, TheAimAngleSkipsDirectionsWithoutALiftAxis) {
    Gun->useAimAngle = true;
    Gun->aimAngle = 30.0f;
    struct Case {
        int count;
        glm::vec3 expected;  // per pellet
    };
    // Aimed straight down: one pellet lies along gravity, a fan of three has zero directions.
    const Case cases[] = {{1, {0, -20, 0}}, {3, {0, 0, 0}}};
    Marker->SetPosition(Chest->Position() + glm::vec3(0, -5, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // EquipProjectile does nothing while pellets are loaded, so the pellet of the first case
        // has to go before a count of three can take effect. In the first round there is nothing
        // to destroy, and the call must cope with that.
        Gun->DestroyProjectileInstance();
        Gun->m_ProjectilesCount = c.count;
        Gun->EquipProjectile();
        Gun->CalculateVelocities();
        ASSERT_EQ(Gun->Velocities.size(), size_t(c.count));
        for (const glm::vec3& v : Gun->Velocities) {
            EXPECT_TRUE(IsFinite(v));
            EXPECT_NEAR(glm::distance(v, c.expected), 0.0f, 1e-5f);
        }
    }
}

// A loaded pellet has to stay in the hand: the kinematic body is not moved by forces and the
// disabled collider touches nothing until the shot.
TEST_F(KitWeaponTest, FivePelletsLoadKinematicWithCollidersOffUnderTheProjectileParent) {
    Gun->m_ProjectilesCount = 5;
    LogCapture log;
    Gun->EquipProjectile();
    ASSERT_EQ(Gun->ProjectileInstances.size(), 5u);
    ASSERT_EQ(Gun->I_Projectiles.size(), 5u);
    EXPECT_EQ(Loaded.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        GameObject* pellet = Gun->ProjectileInstances[i].Get();
        ASSERT_NE(pellet, nullptr);
        // The three lists run in step: index i means the same pellet in Loaded,
        // ProjectileInstances and I_Projectiles.
        EXPECT_EQ(Loaded[i], pellet);
        EXPECT_EQ(Gun->I_Projectiles[i]->GetGameObject(), pellet);
        EXPECT_EQ(pellet->GetTransform()->Parent(), Hand);
        EXPECT_NEAR(glm::distance(pellet->GetTransform()->Position(), Hand->Position()), 0.0f, 1e-5f);
        EXPECT_TRUE(pellet->GetComponent<Rigidbody>()->IsKinematic());
        EXPECT_EQ(pellet->GetComponent<Rigidbody>()->DetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
        EXPECT_FALSE(pellet->GetComponent<SphereCollider>()->Enabled());
    }
    EXPECT_EQ(log.Texts(LogLevel::Debug),
              std::vector<std::string>(5, "◘ [Projectile Equiped] [Pellet(Clone)] "));
    Gun->EquipProjectile();  // already loaded: nothing more
    EXPECT_EQ(Gun->ProjectileInstances.size(), 5u);
    EXPECT_EQ(Loaded.size(), 5u);
}

// Release computes the velocities itself, since the test never calls CalculateVelocities, and then
// hands each pellet its own entry by index.
TEST_F(KitWeaponTest, ReleaseFiresEveryPelletFromTheAimOriginAlongItsVelocity) {
    Gun->m_ProjectilesCount = 5;
    Gun->m_ProjectileBetweenAngle = 8.0f;
    Gun->ammunition = 3;
    Gun->chargeRatio = 0.5f;
    // Each call is recorded, not just the last value, so comparing with a single false also proves
    // that the callback ran once.
    std::vector<bool> predictions;
    Gun->PredictionCallback = [&](bool shown) { predictions.push_back(shown); };
    Gun->EquipProjectile();
    // The copy is needed because the release empties ProjectileInstances, and the pellets are
    // inspected afterwards.
    std::vector<ObjRef<GameObject>> pellets = Gun->ProjectileInstances;
    LogCapture log;
    Gun->ReleaseProjectile();

    EXPECT_EQ(predictions, std::vector<bool>{false});
    ASSERT_EQ(Fired.size(), 5u);
    ASSERT_EQ(Gun->Velocities.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        GameObject* pellet = pellets[i].Get();
        ASSERT_NE(pellet, nullptr);
        EXPECT_EQ(Fired[i], pellet);
        EXPECT_EQ(pellet->GetTransform()->Parent(), nullptr);
        // Loading put the pellets at the hand; the shot moves them to the chest, the point the aim
        // is measured from.
        EXPECT_NEAR(glm::distance(pellet->GetTransform()->Position(), Chest->Position()), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(pellet->GetTransform()->Forward(), glm::normalize(Gun->Velocities[i])), 0.0f, 1e-4f);
        auto* flight = pellet->GetComponent<KitProjectile>();
        EXPECT_TRUE(flight->IsFlying());
        EXPECT_EQ(flight->Velocity(), Gun->Velocities[i]);
        EXPECT_EQ(flight->Owner(), Figure);
    }
    EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>(5, "◘ [Projectile Released] [Pellet(Clone)]"));
    EXPECT_TRUE(Gun->ProjectileInstances.empty());
    EXPECT_TRUE(Gun->I_Projectiles.empty());
    EXPECT_EQ(Gun->chargeRatio, 0.0f);

    // The shot is paid for two frames later.
    EXPECT_EQ(Gun->ammunition, 3);
    Frame();
    EXPECT_EQ(Gun->ammunition, 3);
    Frame();
    EXPECT_EQ(Gun->ammunition, 2);
    // Five pellets cost one unit of ammunition, and further frames take no more: 3 becomes 2 and
    // stays there.
    Frame(4);
    EXPECT_EQ(Gun->ammunition, 2);
}

// The damage is min + (max - min) * charge with the charge held to 0..1: a charge of 0.25 gives 10
// + 20 * 0.25 = 15, while 1.5 counts as 1 and gives 30. Only the value is scaled; critical chance,
// multiplier and element reach the pellet unchanged.
TEST_F(KitWeaponTest, ThePelletsDamageIsTheRangeScaledByTheClampedCharge) {
    Gun->m_ProjectilesCount = 2;
    Gun->statModifier.minDamage = 10.0f;
    Gun->statModifier.maxDamage = 30.0f;
    Gun->statModifier.criticalChance = 0.25f;
    Gun->statModifier.criticalMultiplier = 3.0f;
    Gun->statModifier.element = "Fire";
    const std::pair<float, float> cases[] = {{0.0f, 10.0f}, {0.25f, 15.0f}, {1.0f, 30.0f}, {1.5f, 30.0f}, {-0.5f, 10.0f}};
    for (const auto& [charge, damage] : cases) {
        SCOPED_TRACE(charge);
        Fired.clear();
        Gun->EquipProjectile();
        // Has to be set anew in each round, because the release before it put the charge back to
        // 0.
        Gun->chargeRatio = charge;
        Gun->ReleaseProjectile();
        ASSERT_EQ(Fired.size(), 2u);
        for (GameObject* pellet : Fired) {
            const KitStatModifier& d = pellet->GetComponent<KitProjectile>()->Damage();
            EXPECT_FLOAT_EQ(d.Value, damage);
            EXPECT_EQ(d.criticalChance, 0.25f);
            EXPECT_EQ(d.criticalMultiplier, 3.0f);
            EXPECT_EQ(d.element, "Fire");
        }
    }
}

// No EquipProjectile call is made: with instantiateOnFire the release tries to load by itself. The
// template is judged once per shot, so five pellets still log a single error.
TEST_F(KitWeaponTest, AMissingOrUnusableTemplateLoadsNothingYetTheShotIsPaidFor) {
    // This one has the projectile interface but is not inert, and the next is inert but lacks the
    // interface, so each fails for one reason only.
    GameObject* live = GameObject::Create("LivePellet");
    live->AddComponent<KitProjectile>();
    GameObject* bare = GameObject::CreateInert("BarePellet");  // no projectile interface
    bare->AddComponent<Rigidbody>();
    const std::pair<const char*, GameObject*> cases[] = {{"missing", nullptr}, {"live object", live}, {"no interface", bare}};
    Gun->instantiateOnFire = true;
    Gun->m_ProjectilesCount = 5;
    for (const auto& [what, source] : cases) {
        SCOPED_TRACE(what);
        Gun->projectile = source;
        // The previous case used up one unit, so the count is put back for each case to go from 4
        // to 3.
        Gun->ammunition = 4;
        LogCapture log;
        Gun->ReleaseProjectile();
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Shotgun: projectile is missing or not a template"});
        EXPECT_TRUE(Loaded.empty());
        EXPECT_TRUE(Fired.empty());
        EXPECT_TRUE(Gun->ProjectileInstances.empty());
        EXPECT_TRUE(Gun->I_Projectiles.empty());
        Frame(2);
        EXPECT_EQ(Gun->ammunition, 3);
    }
}

// Turning the flag off makes the release a discard: the prediction is hidden and the lists are
// emptied as for a shot, but nothing is fired and no ammunition is taken.
TEST_F(KitWeaponTest, WithTheReleaseFlagOffTheLoadedPelletsAreDestroyed) {
    Gun->m_ProjectilesCount = 3;
    Gun->ammunition = 5;
    Gun->EquipProjectile();
    std::vector<ObjRef<GameObject>> pellets = Gun->ProjectileInstances;
    Gun->releaseProjectile = false;
    // Starts as true, so a false afterwards can only have come from the callback.
    bool predicted = true;
    Gun->PredictionCallback = [&](bool shown) { predicted = shown; };
    LogCapture log;
    Gun->ReleaseProjectile();
    EXPECT_FALSE(predicted);
    EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>(3, "[Destroy Projectile Instance]"));
    EXPECT_TRUE(Fired.empty());
    EXPECT_TRUE(Gun->ProjectileInstances.empty());
    EXPECT_TRUE(Gun->I_Projectiles.empty());
    // The frames let the destruction take effect and would also expose a late ammunition charge.
    // An ObjRef turns false once its object is gone.
    Frame(3);
    for (const ObjRef<GameObject>& pellet : pellets) EXPECT_FALSE(pellet);
    EXPECT_EQ(Gun->ammunition, 5);
}

// Inactivity stops the release before its first effect: the callback stays silent, both pellets
// remain loaded, and no payment arrives in the following frames.
TEST_F(KitWeaponTest, AnInactiveWeaponReleasesNothing) {
    Gun->m_ProjectilesCount = 2;
    Gun->ammunition = 5;
    Gun->EquipProjectile();
    bool predicted = false;
    Gun->PredictionCallback = [&](bool) { predicted = true; };
    Gun->GetGameObject()->SetActive(false);
    Gun->ReleaseProjectile();
    Frame(3);
    EXPECT_FALSE(predicted);
    EXPECT_TRUE(Fired.empty());
    EXPECT_EQ(Gun->ProjectileInstances.size(), 2u);
    EXPECT_EQ(Gun->ammunition, 5);
}

TEST_F(KitWeaponTest, AnEmptyWeaponLoadsNothing) {
    Gun->m_ProjectilesCount = 3;
    // Ammunition is checked when loading, before a pellet is made, so neither the list nor the
    // loading callback sees one.
    Gun->ammunition = 0;
    Gun->EquipProjectile();
    EXPECT_TRUE(Gun->ProjectileInstances.empty());
    EXPECT_TRUE(Loaded.empty());
}
