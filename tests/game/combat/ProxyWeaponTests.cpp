// The limited-ammo test: its rules in order, each deciding when it matches; and an owned weapon is
// never limited, whatever scene runs or none.
#include "game/GameTestSupport.h"
#include "game/combat/weapons/ProxyWeapon.h"
#include "game/combat/weapons/WeaponConfig.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/frame/save/GameState.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/modes/KeltoGame.h"
#include "game/world/modes/SandboxGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace game;
using namespace game::test;

namespace {

// Checks when ProxyWeapon treats a weapon's uses as limited and what spending one changes. The
// answer depends on three inputs: the weapon's configuration, the save state behind
// Facade::State() and the scene data in Facade::SharedData, which Publish swaps. The last two are
// global, so a test must set what it relies on before it asks. One test walks a table of rules,
// one tries an owned weapon in the listed scenes, and one follows the counters while uses are
// spent.
class LimitedAmmo : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // This id is the key that links the weapon to the owned list, the ad unlocks and the saved
        // contents state, so it must match the "gun" used there.
        Weapon.Id = "gun";
        Weapon.HasAmmo = true;
    }

    enum class Scene { None, Sandbox, SandboxUnlocked, HideAndSeek, Kelto };
    // The scenes differ in the type of the shared data; SandboxUnlocked is a sandbox with one more
    // entry. None clears the pointer, or the scene published before would still count.
    static void Publish(Scene scene) {
        switch (scene) {
            case Scene::None:
                Facade::SharedData.reset();
                break;
            case Scene::Sandbox:
                Facade::SharedData = std::make_shared<SandboxSharedData>();
                break;
            case Scene::SandboxUnlocked: {
                auto sandbox = std::make_shared<SandboxSharedData>();
                sandbox->UnlockAdsItems.insert("gun");
                Facade::SharedData = sandbox;
                break;
            }
            case Scene::HideAndSeek:
                Facade::SharedData = std::make_shared<HideAndSeekSharedData>();
                break;
            case Scene::Kelto:
                Facade::SharedData = std::make_shared<Kelto_SharedData>();
                break;
        }
    }

    WeaponConfig Weapon;
};

}  // namespace

TEST_F(LimitedAmmo, TheFirstMatchingRuleDecides) {
    struct Case {
        const char* Name;
        std::function<void(WeaponConfig&, GameState&)> Setup;
        Scene Where;
        bool Limited;
    };
    // The exempting rows run where the weapon would otherwise be limited: "rewarded ads off"
    // expects false in hide-and-seek, while the plain "hide-and-seek" row expects true. The
    // difference is thus due to the rule and not to the scene.
    const Case cases[] = {
        {"no ammo in its configuration", [](WeaponConfig& w, GameState&) { w.HasAmmo = false; },
         Scene::Sandbox, false},
        {"owned",
         [](WeaponConfig&, GameState& s) {
             // The weapon stands second in the list, so a test of the first entry alone would not
             // find it.
             s.OwnershipState.OwnedWeapons = {"axe", "gun"};
         },
         Scene::Sandbox, false},
        {"rewarded ads off", [](WeaponConfig&, GameState& s) { s.GeneralState.IsRewardedAdsDisabled = true; },
         Scene::HideAndSeek, false},
        {"unlocked by points",
         [](WeaponConfig&, GameState& s) { s.ContentsState.GetOrCreate("gun").IsUnlockedByPoints = true; },
         Scene::None, false},
        {"no scene", [](WeaponConfig&, GameState&) {}, Scene::None, true},
        {"sandbox", [](WeaponConfig&, GameState&) {}, Scene::Sandbox, true},
        {"sandbox, unlocked by an ad", [](WeaponConfig&, GameState&) {}, Scene::SandboxUnlocked, false},
        {"hide-and-seek", [](WeaponConfig&, GameState&) {}, Scene::HideAndSeek, true},
        {"Kelto", [](WeaponConfig&, GameState&) {}, Scene::Kelto, true},
        {"another weapon owned", [](WeaponConfig&, GameState& s) { s.OwnershipState.OwnedWeapons = {"axe"}; },
         Scene::Kelto, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Setup writes into the shared save state. Without the reset, the ownership from the
        // second row would exempt the weapon in the rows after it.
        ResetSaveStatics();
        // A fresh configuration for each row, because the first one turns HasAmmo off.
        WeaponConfig weapon;
        weapon.Id = "gun";
        weapon.HasAmmo = true;
        c.Setup(weapon, Facade::State());
        Publish(c.Where);
        // True means that uses are counted, not that some are left.
        EXPECT_EQ(ProxyWeapon::HasAmmo(weapon), c.Limited);
    }
}

TEST_F(LimitedAmmo, AnOwnedWeaponIsNeverLimited) {
    for (Scene where :
         {Scene::None, Scene::Sandbox, Scene::SandboxUnlocked, Scene::HideAndSeek, Scene::Kelto}) {
        SCOPED_TRACE(static_cast<int>(where));
        // The fixture's Weapon has HasAmmo on, so in a plain sandbox, where the table expects
        // true, ownership alone turns the answer to false.
        Facade::State().OwnershipState.OwnedWeapons = {"gun"};
        Publish(where);
        EXPECT_FALSE(ProxyWeapon::HasAmmo(Weapon));
    }
}

// Spending outside the sandbox counts no scene use; an unlimited weapon spends nothing and is never
// refused; the first use is marked once.
TEST_F(LimitedAmmo, SpendingCountsUsesOnlyInTheSandboxAndNeverRefusesAnUnlimitedWeapon) {
    WeaponData data;
    data.WeaponConfig = &Weapon;
    // The configuration still says HasAmmo; it is the flag on the held weapon's data that makes it
    // unlimited here.
    data.HasAmmo = false;
    data.AmmoCount = 0;
    Publish(Scene::Kelto);
    EXPECT_TRUE(ProxyWeapon::CheckAndSpendAmmo(data));
    EXPECT_TRUE(ProxyWeapon::CheckAndSpendAmmo(data));
    // Two uses at a count of 0 were both allowed, and the count did not drop below zero.
    EXPECT_EQ(data.AmmoCount, 0);
    EXPECT_TRUE(Facade::State().ContentsState.GetOrCreate("gun").WasFirstUse);

    // Kept under its own type because the use counter is read from it after the calls.
    auto sandbox = std::make_shared<SandboxSharedData>();
    Facade::SharedData = sandbox;
    data.HasAmmo = true;
    // With one use left, the first call takes the count from 1 to 0 and the second is refused. The
    // refused call leaves the count at 0 and adds no scene use, so the counter ends at 1.
    data.AmmoCount = 1;
    EXPECT_TRUE(ProxyWeapon::CheckAndSpendAmmo(data));
    EXPECT_FALSE(ProxyWeapon::CheckAndSpendAmmo(data));
    EXPECT_EQ(data.AmmoCount, 0);
    EXPECT_EQ(sandbox->PlaceItemUseCountDictionary.Get("gun"), 1);
}
