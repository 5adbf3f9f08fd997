// The harpoon through the sandbox pipeline: the hook shot on release flies along the aimed line,
// hooks a dynamic crate and reels it in to the gun, turns back empty from a kinematic wall or
// beyond its range, ignores a second release while out, is destroyed when the harpoon is put
// away, deals no impact damage and spends no use.
#include "WeaponTestSupport.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/health/Health.h"
#include "game/combat/harpoon/Harpoon.h"
#include "game/combat/harpoon/HarpoonComponents.h"
#include "game/combat/harpoon/HarpoonProjectile.h"
#include "game/combat/weapons/WeaponData.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives a harpoon through the booted sandbox and reads its state from the pools. SetUp writes the
// Hook template, HoldHarpoon writes and boots the weapon, and one Frame must follow before Hook()
// has anything to return. From there a test releases the hook with AimAndRelease and steps frames,
// watching the connector for a catch and the move-back component for the way home. Most helpers go
// through the weapon now held, so HookEntity, Seat and HookDistance need a harpoon in hand, and
// HookDistance a live hook too.
class Harpoons : public WeaponModeTest {
protected:
    void SetUp() override {
        WeaponModeTest::SetUp();
        // The body is kinematic and the collider starts disabled, the setup the content check at
        // the end of these tests accepts.
        Write("Hook.json", R"({"name": "Hook", "components": [
            {"$type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"$type": "SphereCollider", "radius": 0.1, "enabled": false},
            {"$type": "CollisionCollector"}, {"$type": "HarpoonProjectile", "Trail": {"$obj": "trail"}}],
          "children": [{"id": "trail", "name": "Trail"}]})");
    }
    // Boots holding a harpoon with these extra fields; its uses are limited to one.
    void HoldHarpoon(const std::string& fields = R"("ProjectileSpeed": 20)") {
        // The extra fields are pasted in after a trailing comma, so they must hold at least one
        // field and no comma at their end, or the JSON breaks.
        WriteWeapon("Harpoon", nullptr, R"("HasAmmo": true, "AmmoCount": 1)",
                    R"({"$type": "Harpoon", "ProjectilePrefab": {"$template": "Hook"},
                        "SpawnProjectileDummy": {"$obj": "muzzle"}, "Rope": {"$obj": "rope", "$comp": "LineRenderer"}, )" +
                        fields + "}",
                    R"({"id": "rope", "name": "Rope", "components": [{"$type": "LineRenderer"}]})");
        // A second weapon to switch to. It is not a start weapon, so the harpoon is the one held
        // after the spawn.
        WriteWeapon("Other", "");
        SetStartWeapons({"Harpoon"});
        BootAndSpawn();
        // A failed ASSERT here leaves only this helper; the calling test still runs on.
        ASSERT_NE(TheHarpoon(), nullptr);
    }
    Harpoon* TheHarpoon() {
        // Null when the held weapon has no Harpoon, as after a switch to another weapon.
        auto& refs = World().GetPool<RefComponent<Harpoon>>();
        return refs.Has(WeaponEntity()) ? refs.Get(WeaponEntity()).Value.Get() : nullptr;
    }
    int HookEntity() { return TheHarpoon()->Projectile.Id; }
    HarpoonProjectile* Hook() {
        // The projectile's entity may not be made yet or may be gone, so it is checked before its
        // id is used on a pool.
        if (!EcsFactory::IsValid(TheHarpoon()->Projectile)) return nullptr;
        auto& refs = World().GetPool<RefComponent<HarpoonProjectile>>();
        return refs.Has(HookEntity()) ? refs.Get(HookEntity()).Value.Get() : nullptr;
    }
    glm::vec3 Seat() { return TheHarpoon()->SpawnProjectileDummy->Position(); }
    float HookDistance() { return glm::length(Hook()->GetTransform()->Position() - Seat()); }
    bool ReelingBack() { return World().GetPool<HarpoonProjectileMoveBack>().Has(HookEntity()); }
    bool Hooked() { return World().GetPool<HarpoonConnector>().Has(HookEntity()); }
    // A 1-unit box with a registered collision collector.
    Rigidbody* Crate(const std::string& name, glm::vec3 position, float mass, bool kinematic,
                     glm::vec3 size = glm::vec3(1.0f), bool health = false) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* body = o->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetIsKinematic(kinematic);
        o->AddComponent<CollisionCollector>();
        // The maximum is set before the object is registered, so that registration already finds
        // the health set up.
        if (health) {
            Health* h = o->AddComponent<Health>();
            h->_maxHp = 100.0f;
        }
        EcsFactory::RegisterInEcs(o, World());
        return body;
    }
    // A crate of 10 kg on a static pedestal, level with the eye, `ahead` units in front.
    Rigidbody* PedestalCrate(float ahead = 15.0f, bool health = false) {
        GameObject* pedestal = GameObject::Create("Pedestal");
        // The pedestal's top is at -0.05 + 0.25 = 0.2 and the crate's underside at 0.7 - 0.5 =
        // 0.2, so the crate starts at rest on it, neither falling nor overlapping. Changing one
        // height means changing the other.
        pedestal->GetTransform()->SetPosition({0.0f, -0.05f, ahead});
        pedestal->AddComponent<BoxCollider>()->SetSize({2.0f, 0.5f, 2.0f});
        return Crate("Crate", {0.0f, 0.7f, ahead}, 10.0f, false, glm::vec3(1.0f), health);
    }
    // Reads the count on the held weapon's own data, which HoldHarpoon starts at one.
    int Uses() { return World().GetPool<WeaponDataComponent>().Get(WeaponEntity()).WeaponData->AmmoCount; }
};

}  // namespace

TEST_F(Harpoons, AHookedCrateIsReeledInAndLetGoAtTheGunWhileTheRopeShowsExactlyWhileTheHookIsOut) {
    HoldHarpoon();
    Rigidbody* crate = PedestalCrate();
    Frame();
    ASSERT_NE(Hook(), nullptr);
    EXPECT_EQ(TheHarpoon()->State, HarpoonState::Ready);
    LineRenderer* rope = TheHarpoon()->Rope.Get();
    EXPECT_FALSE(rope->Enabled());

    AimAndRelease(3);
    bool wasHooked = false;
    // Frames count from 1, so a value above zero means the catch was seen; the loop ends there or
    // gives up after 320 frames.
    int caughtFrame = -1;
    for (int i = 1; i <= 320 && caughtFrame < 0; ++i) {
        Frame();
        const bool out = TheHarpoon()->State == HarpoonState::Shoot;
        EXPECT_EQ(rope->Enabled(), out) << i;
        // The rope follows the hook as it was at the frame's start; the frame it is caught, it
        // jumps to the seat after the rope was drawn.
        if (out && Hook()->IsLaunched) {
            EXPECT_EQ(rope->GetPosition(1), Hook()->GetTransform()->Position());
        }
        // The connector is gone once the hook is caught, so the flag has to remember that it was
        // there.
        wasHooked |= Hooked();
        // Not being launched is no proof of a catch by itself; it counts only after the hook has
        // held the crate.
        if (wasHooked && !Hook()->IsLaunched) caughtFrame = i;
    }
    ASSERT_TRUE(wasHooked);
    ASSERT_GT(caughtFrame, 0);
    // Caught on the gun: seated, the joint and the connector gone.
    EXPECT_FALSE(Hooked());
    EXPECT_EQ(Hook()->GetTransform()->Parent(), TheHarpoon()->SpawnProjectileDummy.Get());
    // The state and the joint are looked at one frame after the catch, not in the catch frame
    // itself.
    Frame();
    EXPECT_EQ(TheHarpoon()->State, HarpoonState::Ready);
    EXPECT_EQ(Hook()->GetComponent<FixedJoint>(), nullptr);
    // The crate came with it, to within a crate's size of the gun.
    EXPECT_LT(glm::length(crate->GetTransform()->Position() - Seat()), 2.0f);
    // The harpoon had a single use, and the whole trip out and back has left it.
    EXPECT_EQ(Uses(), 1);
}

TEST_F(Harpoons, AReleaseWhileTheHookIsOutDoesNothing) {
    HoldHarpoon();
    Frame();
    const int hook = HookEntity();
    AimAndRelease(2);
    Frame(4);
    ASSERT_EQ(TheHarpoon()->State, HarpoonState::Shoot);
    const glm::vec3 before = Hook()->GetTransform()->Position();
    // The entity alone would not tell a second launch of the same hook, so the start of its flight
    // is compared too.
    const glm::vec3 start = World().GetPool<ProjectilePhysicsMovement>().Get(hook).StartPosition;
    // Aim off to the side and release: the same hook flies on from where it was.
    MainCamera->SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
    AimAndRelease(2);
    EXPECT_EQ(HookEntity(), hook);
    EXPECT_EQ(World().GetPool<ProjectilePhysicsMovement>().Get(hook).StartPosition, start);
    const glm::vec3 after = Hook()->GetTransform()->Position();
    // At 20 units a second a 1/64 s step covers 0.3125, so two steps (0.625) are enough to pass
    // the half unit.
    EXPECT_GT(after.z, before.z + 0.5f);
    // A flight along the new aim, 60 degrees to the side, would show up in x at once.
    EXPECT_NEAR(after.x, before.x, 0.05f);
}

TEST_F(Harpoons, AHookTurnsBackEmptyAtOnceFromAKinematicWallWithACollector) {
    // The range of 30 lies far behind the wall, so a turn near 8 can only come from the wall.
    HoldHarpoon(R"("ProjectileSpeed": 20, "ShootRange": 30)");
    Crate("Wall", {0.0f, 0.7f, 8.0f}, 1.0f, true, {6.0f, 6.0f, 0.5f});
    Frame();
    AimAndRelease(2);
    float turnedAt = -1.0f;
    // If the hook never turns, turnedAt stays at -1 and the lower bound below fails.
    for (int i = 0; i < 160 && turnedAt < 0.0f; ++i) {
        Frame();
        if (ReelingBack()) turnedAt = Hook()->GetTransform()->Position().z;
    }
    EXPECT_FALSE(Hooked());
    // At the wall's face (7.75), a step's flight at most from it.
    EXPECT_GT(turnedAt, 7.0f);
    // One step's flight at this speed is 20 / 64 = 0.3125, so the hook may be at most at 8.0625
    // when it turns.
    EXPECT_LT(turnedAt, 7.75f + 20.0f / 64.0f);
    // And it comes home.
    for (int i = 0; i < 160 && Hook()->IsLaunched; ++i) Frame();
    EXPECT_FALSE(Hook()->IsLaunched);
}

TEST_F(Harpoons, AMissTurnsBackInTheFirstFrameBeyondTheRange) {
    // At 64 units a second the hook moves one unit in a 1/64 s step, so the first frame past 100
    // finds it little further than 101.
    HoldHarpoon(R"("ProjectileSpeed": 64, "ShootRange": 100)");
    Frame();
    AimAndRelease(2);
    int turned = 0;
    for (int i = 0; i < 200 && !turned; ++i) {
        Frame();
        const float distance = HookDistance();
        if (ReelingBack()) {
            // Counted from 1, so that zero is left to mean that it never turned.
            turned = i + 1;
            EXPECT_GT(distance, 100.0f);
            EXPECT_LT(distance, 102.0f);
        } else {
            // Together with the bounds above this pins the turn to one frame: any frame beyond the
            // range without a turn fails here.
            EXPECT_LE(distance, 100.0f);
        }
    }
    EXPECT_GT(turned, 0);
}

TEST_F(Harpoons, PuttingTheHarpoonAwayDestroysAnOutHookInTheNextFrame) {
    HoldHarpoon();
    Frame();
    AimAndRelease(2);
    Frame(3);
    HarpoonProjectile* hook = Hook();
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(hook->IsLaunched);
    // The handle can still be asked after the object is destroyed, unlike the raw pointer. Hook()
    // is no help by then, since it starts from the held weapon, which is no longer the harpoon.
    const ObjRef<GameObject> object(hook->GetGameObject());
    Equip(Config("Other"));
    Frame();
    Frame();
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(Harpoons, TheHookDealsNoImpactDamage) {
    HoldHarpoon(R"("ProjectileSpeed": 40)");
    Rigidbody* crate = PedestalCrate(6.0f, true);
    Health* health = crate->GetComponent<Health>();
    Frame();
    const float full = health->CurrentHp();
    // With no health to lose, the comparison at the end would pass whatever the hook did.
    ASSERT_GT(full, 0.0f);
    AimAndRelease(2);
    // Thirty steps at 40 units a second cover 18.75 units, well past the crate at 6.
    for (int i = 0; i < 30 && !Hooked(); ++i) Frame();
    ASSERT_TRUE(Hooked());
    // Damage that arrives a little after the hit gets two more frames to show.
    Frame(2);
    EXPECT_EQ(health->CurrentHp(), full);
}

TEST_F(Harpoons, AHarpoonWithoutHookTemplateOrSeatLogsOnceAndMakesNothing) {
    // Each of the two weapons lacks exactly one reference, so the error must name that one.
    WriteWeapon("NoHook", nullptr, "", R"({"$type": "Harpoon", "ProjectileSpeed": 20, "SpawnProjectileDummy": {"$obj": "muzzle"}})");
    WriteWeapon("NoSeat", nullptr, "", R"({"$type": "Harpoon", "ProjectileSpeed": 20, "ProjectilePrefab": {"$template": "Hook"}})");
    SetStartWeapons({"NoHook", "NoSeat"});
    BootAndSpawn();
    struct Case {
        const char* Weapon;
        const char* Missing;
    };
    for (const Case c : {Case{"NoHook", "ProjectilePrefab"}, Case{"NoSeat", "SpawnProjectileDummy"}}) {
        SCOPED_TRACE(c.Weapon);
        // Each equip makes a new tool, which may report once.
        LogCapture log;
        // The capture is already open, so it takes in what the equip, the three frames and the
        // release log.
        Equip(Config(c.Weapon));
        Frame(3);
        ASSERT_NE(TheHarpoon(), nullptr);
        AimAndRelease(2);
        EXPECT_FALSE(EcsFactory::IsValid(TheHarpoon()->Projectile));
        // Without its parts the harpoon does not get as far as Ready, and the release does not
        // move it on.
        EXPECT_EQ(TheHarpoon()->State, HarpoonState::None);
        EXPECT_TRUE(Object::FindObjectsOfType<HarpoonProjectile>().empty());
        int lines = 0;
        for (const std::string& text : log.Texts(LogLevel::Error))
            lines += text.find("HarpoonSystem") != std::string::npos && text.find(c.Missing) != std::string::npos;
        // The missing part is there to be noticed in several frames, so a report in each of them
        // would give more than one line.
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(Harpoons, TheContentCheckWantsTheHookKinematicWithItsColliderOffOnTheGun) {
    struct Case {
        const char* Body;
        bool ColliderOn;
        bool Valid;
    };
    // The first case is the valid hook; each of the others departs from it in one point, so a
    // refusal can be put down to that point.
    for (const Case c : {Case{R"("isKinematic": true)", false, true}, Case{R"("isKinematic": false)", false, false},
                         Case{R"("isKinematic": true)", true, false}}) {
        SCOPED_TRACE(std::string(c.Body) + (c.ColliderOn ? " collider on" : ""));
        Write("CheckHook.json", std::string(R"({"name": "CheckHook", "components": [{"$type": "Rigidbody", )") +
                                    c.Body + R"(}, {"$type": "SphereCollider", "enabled": )" +
                                    (c.ColliderOn ? "true" : "false") +
                                    R"(}, {"$type": "CollisionCollector"}, {"$type": "HarpoonProjectile"}]})");
        // Each case rewrites the same file; without this the template cached for the previous case
        // could be checked again.
        engine::Content::ClearCache();
        const ObjRef<GameObject> hook = Content::LoadTemplate("CheckHook");
        ASSERT_TRUE(hook);
        LogCapture log;
        EXPECT_EQ(hook->GetComponent<HarpoonProjectile>()->Validate(std::string("CheckHook"), IValidate::Mode::Prefab),
                  c.Valid);
        // A refusal must come with an error in the log, and a valid hook must leave the log
        // without one.
        EXPECT_EQ(log.Texts(LogLevel::Error).empty(), c.Valid);
    }
}
