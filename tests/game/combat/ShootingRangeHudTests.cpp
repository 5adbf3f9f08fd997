// The shipped shooting range with shots that hit: a pistol shot kills the first target, a grenade
// bursts where its ribbon ends, the sticker gun's sticker holds on to a crate and the
// transformation gun turns a crate into a ball; aiming shows the ribbon (the fan for the
// shotgun); the weapon bar lists the start weapons, counts the pistol's uses and switches weapons
// on a click.
#include "ShootingRangeTestSupport.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/combat/trajectory/ProjectileTrajectoryDrawer.h"
#include "game/combat/weaponbar/WeaponsHud.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Boots the shooting range in each test, acts on it with pointer presses, equip events and direct
// turns of the view, and checks the scene objects that come out of it. Nothing posted takes effect
// until frames run, so every press, equip or turn is followed by some before the next step or
// check. The helpers search the live scene on each call, so they need Boot first. A shot leaves on
// the release of the aim joystick, which is why the previews are examined between press and
// release.
class RangeHud : public ShootingRange {
protected:
    // The search includes inactive objects, because the preview is switched off until the aim is
    // held. A wrong count is recorded as a failure but does not stop the test; null comes back
    // only when there is none.
    ProjectileTrajectoryDrawer* Drawer() {
        const auto drawers = Object::FindObjectsOfType<ProjectileTrajectoryDrawer>(true);
        EXPECT_EQ(drawers.size(), 1u) << "one preview, the held weapon's";
        return drawers.empty() ? nullptr : drawers[0];
    }
    WeaponsHud* Bar() { return UIMain::Instance()->Get<UI_Ingame>()->WeaponsHud(); }
    std::vector<WeaponCell*> Cells() {
        std::vector<WeaponCell*> cells;
        for (const auto& cell : Bar()->_cells) cells.push_back(cell.Get());
        return cells;
    }
    // A mouse click in the middle of a screen object.
    void Click(const GameObject& object) {
        const auto corners = ui::ScreenCorners(object);
        // Corners 0 and 2 are opposite, so their average is the centre: (100, 100) and (300, 200)
        // give (200, 150).
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        UIInput::PointerDown(0, at);
        // Press and release are put in separate frames, so that the UI sees the pointer go down
        // before it comes up.
        Frame();
        UIInput::PointerUp(0, at);
        Frame();
    }
    WeaponCell* CellOf(const std::string& id) {
        for (WeaponCell* cell : Cells())
            if (cell->WeaponData && cell->WeaponData->WeaponConfig->Id == id) return cell;
        ADD_FAILURE() << "no cell for " << id;
        return nullptr;
    }
    // Turns the player and its view to look at a world point, as the look pad would, and lets the
    // main camera follow.
    void LookAt(glm::vec3 point) {
        FPSCameraHolder* holder = Object::FindObjectOfType<FPSCameraHolder>();
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(holder, nullptr);
        const glm::vec3 d = point - holder->CameraTarget()->Position();
        // Yaw is measured from +z towards +x, hence x before z: an offset of (1, 0, 1) gives 45
        // degrees, one straight along +z gives 0.
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        holder->SetTargetRotation({0, yaw, 0});
        holder->Transform()->SetRotation(Quat::Euler(0, yaw, 0));
        // Height is taken against the ground distance, so the pitch does not depend on the yaw.
        // The sign is flipped because looking up is negative here: an offset of (0, 1, 1) gives
        // -45.
        holder->FollowTargetPitch = -glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
        Frame(3);
    }
};

}  // namespace

TEST_F(RangeHud, APistolShotKillsTheFirstTarget) {
    Boot();
    Frame(30);
    // Checked before the shot, so that not finding it later means it was destroyed and not that it
    // never existed.
    ASSERT_NE(GameObject::Find("Target10"), nullptr);
    PressAim(2);
    Frame(30);
    EXPECT_EQ(GameObject::Find("Target10"), nullptr) << "one pistol hit takes its 10 health";
    EXPECT_NE(GameObject::Find("Target20"), nullptr);
    EXPECT_TRUE(Projectiles().empty()) << "the bullet was consumed by its hit";
}

TEST_F(RangeHud, HoldingTheAimShowsTheRibbonOrTheShotgunsFan) {
    struct Case {
        const char* Weapon;
        bool Fan;
    };
    const Case cases[] = {{"pistol", false}, {"shotgun", true}, {"grenade_launcher", false}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Weapon);
        Equip(c.Weapon);
        Frame(90);  // the launcher has its charge
        ProjectileTrajectoryDrawer* drawer = Drawer();
        ASSERT_NE(drawer, nullptr);
        EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf());
        const glm::vec2 at = Middle(kScreen + "WeaponAimJoystick");
        // Pressed by hand, not with PressAim, because the checks must run while the joystick is
        // still down.
        UIInput::PointerDown(0, at);
        Frame(5);
        EXPECT_TRUE(drawer->GetGameObject()->ActiveSelf());
        const std::shared_ptr<const Mesh> mesh =
            drawer->MeshRenderer->GetComponent<MeshFilter>()->SharedMesh();
        ASSERT_NE(mesh, nullptr);
        if (c.Fan) {
            // A fan of n segments has n + 1 rim points and one apex: 4 segments would make 6
            // vertices.
            EXPECT_EQ(mesh->vertices.size(), static_cast<size_t>(drawer->ConeSegmentsCount + 2));
            EXPECT_FALSE(drawer->DamageRadiusView->ActiveSelf());
        } else {
            // A quad seen from both sides is four triangles, 12 indices. The lower bound is needed
            // as well, since an empty mesh would pass the remainder check.
            EXPECT_GE(mesh->triangles.size(), 12u);
            EXPECT_EQ(mesh->triangles.size() % 12, 0u) << "whole double-sided quads";
        }
        UIInput::PointerUp(0, at);
        Frame();
        EXPECT_FALSE(drawer->GetGameObject()->ActiveSelf());
        Frame(60);
    }
}

// The grenade's ribbon ends on the first target with the damage disc there, and the grenade
// bursts where the ribbon said.
TEST_F(RangeHud, TheGrenadesRibbonEndsWhereItBursts) {
    Boot();
    Equip("grenade_launcher");
    Frame(90);  // its charge is in hand
    const glm::vec2 at = Middle(kScreen + "WeaponAimJoystick");
    UIInput::PointerDown(0, at);
    Frame(3);
    ProjectileTrajectoryDrawer* drawer = Drawer();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(drawer->DamageRadiusView->ActiveSelf());
    EXPECT_EQ(drawer->DamageRadiusView->GetTransform()->LocalScale(), glm::vec3(4.0f))
        << "the launcher's radius";
    // Read before the release, which hides the preview.
    const glm::vec3 end = drawer->DamageRadiusView->GetTransform()->Position();
    EXPECT_NEAR(end.z, 9.9f, 0.05f) << "on the first target's face";
    UIInput::PointerUp(0, at);
    Frame(60);
    EXPECT_EQ(GameObject::Find("Target10"), nullptr);
    EXPECT_NE(GameObject::Find("Target20"), nullptr) << "ten units away, out of the burst";
}

TEST_F(RangeHud, TheWeaponBarListsTheStartWeaponsAndSwitchesOnAClick) {
    Boot();
    const std::vector<WeaponCell*> cells = Cells();
    const auto& starts = AssetsManager::Settings().WeaponsConfig->StartWeapons;
    // Fatal on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(cells.size(), starts.size()) << "every start weapon is shown in the HUD";
    // Compares config addresses, so the cells must refer to the very same config objects, in the
    // listed order.
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->WeaponData->WeaponConfig, starts[i].Get());
    WeaponCell* pistol = CellOf("pistol");
    EXPECT_TRUE(pistol->_selectView->ActiveSelf());
    EXPECT_EQ(pistol->_ammoText->GetText(), "30");
    PressAim(2);
    EXPECT_EQ(pistol->_ammoText->GetText(), "29") << "each shot counts";

    Click(*CellOf("rifle")->GetGameObject());
    EXPECT_EQ(Holder()->WeaponConfig->Id, "rifle");
    EXPECT_TRUE(CellOf("rifle")->_selectView->ActiveSelf());
    EXPECT_FALSE(pistol->_selectView->ActiveSelf());
    EXPECT_EQ(CellOf("rifle")->_ammoText->GetText(), "") << "unlimited";
    // This one cell is followed through the rest of the test: it offers the shotgun while the
    // rifle is held, the rifle once the shotgun is, and is hidden for the pistol.
    SwitchWeaponCell* swap = Bar()->_switchWeaponCell.Get();
    ASSERT_NE(swap, nullptr);
    ASSERT_TRUE(swap->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(swap->WeaponConfig->Id, "shotgun");
    Click(*swap->GetGameObject());
    EXPECT_EQ(Holder()->WeaponConfig->Id, "shotgun");
    EXPECT_EQ(swap->WeaponConfig->Id, "rifle") << "and back";

    Click(*pistol->GetGameObject());
    EXPECT_EQ(Holder()->WeaponConfig->Id, "pistol");
    EXPECT_EQ(pistol->_ammoText->GetText(), "29") << "its uses kept";
    EXPECT_FALSE(swap->GetGameObject()->ActiveSelf()) << "the pistol has nothing to switch to";
}

TEST_F(RangeHud, TheStickerHoldsOnToACrateAndTheTransformationTurnsOneIntoABall) {
    Boot();
    Frame(30);
    GameObject* crate = GameObject::Find("Crate1");
    ASSERT_NE(crate, nullptr);
    Equip("sticker_gun");
    // Equip only posts an event; this frame lets the systems handle it before the aim is pressed.
    Frame();
    LookAt(crate->GetTransform()->Position());
    PressAim(2);
    Frame(30);
    // The path finds the sticker only as a child of the crate, so this proves it is attached and
    // not just lying nearby.
    EXPECT_NE(GameObject::Find("Crate1/Sticker(Clone)"), nullptr);

    GameObject* other = GameObject::Find("Crate2");
    ASSERT_NE(other, nullptr);
    // Copied now, since the crate no longer exists when the ball is compared with it.
    const glm::vec3 was = other->GetTransform()->Position();
    Equip("transformation_gun");
    Frame();
    LookAt(was);
    PressAim(2);
    Frame(30);
    EXPECT_EQ(GameObject::Find("Crate2"), nullptr);
    const GameObject* ball = GameObject::Find("TransformedBall(Clone)");
    ASSERT_NE(ball, nullptr);
    // Height is left out, so only sideways drift counts: 0.6 off on both axes is about 0.85 and
    // passes, 0.8 on both is about 1.13 and fails.
    EXPECT_LT(glm::length(glm::vec2(ball->GetTransform()->Position().x - was.x,
                                    ball->GetTransform()->Position().z - was.z)),
              1.0f);
}
