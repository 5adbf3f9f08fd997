// The shipped shooting range: the player spawns holding the first start weapon, the targets stand
// straight ahead at eye height, pressing and releasing the weapon-aim joystick shoots down the
// range, each shipped weapon fires its kind of shot, and a limited weapon out of uses is refused
// with the screen's notice. The last test runs the program itself with an input script.
#include "tests/game/ProgramRunSupport.h"
#include "ShootingRangeTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;
using namespace game;
using namespace game::test;

TEST_F(ShootingRange, ThePlayerHoldsThePistolFacingTargetsAtEyeHeight) {
    Boot();
    WeaponHolder* holder = Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->WeaponConfig, nullptr);
    EXPECT_EQ(holder->WeaponConfig->Id, "pistol");
    EXPECT_NE(GameObject::Find("Player(Clone)/CameraPivot/WeaponDummy/Pistol(Clone)"), nullptr);
    const GameObject* aim = GameObject::Find(kScreen + "WeaponAimJoystick");
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->ActiveInHierarchy()) << "shown while a shootable is held";

    Frame(60);  // the player settles on the floor
    const glm::vec3 eye = GameObject::Find("Player(Clone)/CameraPivot")->GetTransform()->Position();
    const auto shootables = holder->GetGameObject()->GetComponentsInChildren<Shootable>();
    ASSERT_EQ(shootables.size(), 1u);
    for (int distance : {10, 20, 40}) {
        SCOPED_TRACE(distance);
        const GameObject* target = GameObject::Find("Target" + std::to_string(distance));
        ASSERT_NE(target, nullptr);
        const glm::vec3 at = target->GetTransform()->Position();
        EXPECT_NEAR(at.x, eye.x, 0.01f);
        EXPECT_NEAR(at.y, eye.y, 0.05f) << "at eye height";
        EXPECT_NEAR(at.z - eye.z, static_cast<float>(distance), 0.01f);
        const Health* health = target->GetComponent<Health>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->MaxHp(), 10.0f);
        EXPECT_EQ(health->MaxHp(), shootables[0]->Damage) << "one pistol hit each";
    }
}

TEST_F(ShootingRange, ReleasingTheAimJoystickShootsDownTheRange) {
    Boot();
    Frame(30);
    PressAim(10);
    const auto shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    GameObject* bullet = World().GetPool<GameObjectComponent>().Get(shots[0]).Value.Get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Name(), "Bullet(Clone)");
    const float start = bullet->GetTransform()->Position().z;
    Frame(8);
    const glm::vec3 later = bullet->GetTransform()->Position();
    EXPECT_GT(later.z - start, 6.0f) << "60 units a second";
    EXPECT_NEAR(later.x, 0.0f, 0.3f);
}

// Each shipped weapon fires its own kind of shot; the grenade launcher's charge leaves at its
// attack animation's event.
TEST_F(ShootingRange, EachShippedWeaponFiresItsKindOfShot) {
    struct Case {
        const char* Id;
        const char* Projectile;
        int HeldFrames;
        int Count;
    };
    const Case cases[] = {
        {"pistol", "Bullet(Clone)", 2, 1},
        {"shotgun", "Pellet(Clone)", 2, 5},
        {"rifle", "Bullet(Clone)", 40, 3},  // four shots a second while held
        {"grenade_launcher", "Grenade(Clone)", 2, 1},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        Equip(c.Id);
        Frame(140);  // earlier shots have expired; the launcher has its charge
        ASSERT_TRUE(Projectiles().empty());
        const std::vector<std::string> shots = ShotsOfPress(c.HeldFrames, 30);
        EXPECT_EQ(static_cast<int>(shots.size()), c.Count);
        for (const std::string& shot : shots) EXPECT_EQ(shot, c.Projectile);
    }
}

TEST_F(ShootingRange, AWeaponWithoutUsesIsRefusedWithTheScreensNotice) {
    Boot();
    WeaponHolder* holder = Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_FALSE(holder->WeaponDatas.empty());
    holder->WeaponDatas[0]->HasAmmo = true;
    holder->WeaponDatas[0]->AmmoCount = 1;
    UI_Ingame* screen = UIMain::Instance()->Get<UI_Ingame>();
    ASSERT_NE(screen, nullptr);
    PressAim(2);
    EXPECT_EQ(Projectiles().size(), 1u);
    EXPECT_FALSE(screen->_selectAnotherObjectText);
    PressAim(2);
    EXPECT_EQ(Projectiles().size(), 1u);
    EXPECT_EQ(holder->WeaponDatas[0]->AmmoCount, 0);
    EXPECT_TRUE(screen->_selectAnotherObjectText) << "the notice asks for another object";
}

// The program, headless, with the weapon-aim joystick pressed at frame 20 and let go 10 frames
// later: the dump has the pistol under the player and, a few frames on, a bullet ahead of the
// player along its view.
TEST(ShootingRangeProgram, AScriptedReleaseLeavesABulletAheadAlongTheView) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult run = game::test::RunProgram(
        "shooting-range", {"Map_ShootingRange", 34, game::test::TestData("combat/data/aim_and_release.json")});
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;

    const nlohmann::json& scene = run.Dump;
    std::map<std::string, nlohmann::json> objects;
    for (const auto& object : scene.at("objects")) objects[object.at("path").get<std::string>()] = object;
    auto position = [&](const std::string& path) {
        const auto& p = objects.at(path).at("position");
        return glm::vec3(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
    };
    ASSERT_TRUE(objects.count("Player(Clone)/CameraPivot/WeaponDummy/Pistol(Clone)"));
    ASSERT_TRUE(objects.count("Bullet(Clone)"));
    ASSERT_TRUE(objects.count("Player(Clone)/CameraPivot"));
    const glm::vec3 eye = position("Player(Clone)/CameraPivot");
    const glm::vec3 bullet = position("Bullet(Clone)");
    // The view looks along +Z (the spawn point is not turned): the bullet is well ahead and close
    // to the line of sight.
    EXPECT_GT(bullet.z - eye.z, 2.0f);
    EXPECT_LT(glm::length(glm::vec2(bullet.x - eye.x, bullet.y - eye.y)), 0.3f);
    EXPECT_NEAR(objects.at("Player(Clone)/CameraPivot").at("rotation").at(1).get<float>(), 0.0f, 0.01f);
}
