// The damage rows of each mode's pipeline are live: a request lowers health in its frame and an
// emptied health dies and goes. Only the sandbox remembers reasons, reports the player's death
// and takes the pets along.
#include "ModeTestSupport.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/characters/units/Pet.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/AGame.h"
#include "game/services/analytics/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Plays one short fight in the sandbox, hide-and-seek and Kelto scenes in turn and compares what
// is left afterwards. Damage requests go into the ECS world as components, one frame runs the
// booted mode's pipeline over them, and the results are read from health, component pools, live
// objects and the analytics log. That log is static and outlives a test, so the fixture empties it
// on both sides.
class DamageInModes : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        LocalAnalytics::Clear();
    }
    void TearDown() override {
        LocalAnalytics::Clear();
        ModeTest::TearDown();
    }
};

}  // namespace

TEST_F(DamageInModes, EachPipelineAppliesDamageAndHealthLossAndOnlyTheSandboxReportsTheKill) {
    struct Case {
        const char* Scene;
        bool Sandbox;
    };
    for (Case c : {Case{kSandboxScene, true}, Case{kHideAndSeekScene, false}, Case{kKeltoScene, false}}) {
        SCOPED_TRACE(c.Scene);
        // The sandbox round logs a kill, and left in place it would break the empty list expected
        // from the two later modes.
        LocalAnalytics::Clear();
        Loop->Boot(c.Scene);
        AGame* game = Object::FindObjectOfType<AGame>();
        ASSERT_NE(game, nullptr);
        EcsWorld& world = game->UpdateSystems()->GetWorld();
        Frame();  // the sandbox spawns its player here
        Player* player = Object::FindObjectOfType<Player>();
        // Where the mode has not spawned a player by now, the factory builds one from the same
        // settings, so the rest of the round is alike for the three modes.
        if (!player) {
            GameObject* spawn = GameObject::Create("spawn");
            player = PlayerFactory::CreatePlayer(*AssetsManager::Settings().PlayerConfig.Get(),
                                                 spawn->GetTransform());
        }
        ASSERT_NE(player, nullptr);
        Health* playerHealth = player->GetComponent<Health>();
        ASSERT_NE(playerHealth, nullptr);
        ASSERT_EQ(playerHealth->CurrentHp(), 100.0f);
        // The player is destroyed during the next frame, so the checks after it go through a
        // reference that turns null and a copied entity number, not the raw pointer.
        const ObjRef<Player> playerRef(player);
        const int playerEntity = player->EcsEntity();

        GameObject* crate = GameObject::Create("Crate");
        Health* crateHealth = crate->AddComponent<Health>();
        EcsFactory::RegisterInEcs(crate, world);
        GameObject* dog = GameObject::Create("Dog");
        dog->AddComponent<Pet>();
        EcsFactory::RegisterInEcs(dog, world);

        // The crate loses 4 and ends at 6. The player's 100 survives the first 60 with 40 left and
        // falls to the second, so the kill is reported with the reason Unit and not MeleeWeapon.
        EcsFactory::CreateDamageComponent(crateHealth->EcsEntity(), world, 4, DamageReason::MeleeWeapon);
        EcsFactory::CreateDamageComponent(player->EcsEntity(), world, 60, DamageReason::MeleeWeapon);
        EcsFactory::CreateDamageComponent(player->EcsEntity(), world, 60, DamageReason::Unit);
        Frame();
        EXPECT_EQ(crateHealth->CurrentHp(), 6.0f);
        EXPECT_EQ(world.GetPool<DamageComponent>().Count(), 0u);
        EXPECT_EQ(world.GetPool<WasDamage>().Count(), 0u);
        // The crate is the one to ask, since it survives its hit and its entity can still hold the
        // reason.
        EXPECT_EQ(world.GetPool<LastDamageReason>().Has(crateHealth->EcsEntity()), c.Sandbox);
        // Died and went at the end of the same frame.
        EXPECT_EQ(playerRef.Get(), nullptr);
        EXPECT_FALSE(world.IsEntityAlive(playerEntity));
        EXPECT_EQ(GameObject::Find("Dog") == nullptr, c.Sandbox);
        std::vector<AnalyticsRawEvent> expected;
        if (c.Sandbox) expected.push_back({"Player killed", {{"source", std::string("Unit")}}});
        EXPECT_EQ(LocalAnalytics::Events(), expected);
    }
}
