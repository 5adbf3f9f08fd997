/*
 * Tests the ad cooldown systems in a bare ECS world, and separately the rule that locks a pick-up
 * behind an ad. The cooldown fixture steps a manual clock by 1/64 s and runs the systems once per
 * update, so a test can name the exact update in which something happens. The lock tests need no
 * world of their own: they set a save flag and ask ProxyAds.
 */
#include "engine/core/Time.h"
#include "engine/ecs/Ecs.h"
#include "game/GameTestSupport.h"
#include "game/frame/save/GameState.h"
#include "game/meta/pickups/PickUpItem.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/ads/CooldownSystems.h"
#include "game/services/ads/ProxyAds.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class AdsCooldowns : public ::testing::Test {
protected:
    void SetUp() override {
        World = EcsWorld::Create();
        Systems = std::make_unique<EcsSystems>(World);
        Systems->Add<Ads::CooldownSystem>();
        Systems->Add<Ads::ForceRestartCooldownSystem>();
        // Removal comes after the restart system, so a request is seen in one update and is gone
        // before the next.
        Systems->DelHere<Ads::ForceRestartCooldown>();
        Systems->Init();
    }
    void TearDown() override {
        // The time scale is global, so a test that set it to 0 would otherwise stop time for later
        // tests. The systems go before the world they run on.
        Time::Reset();
        Systems->Destroy();
        World->Destroy();
    }
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // 1/64 has an exact binary form, so repeated steps add up without rounding.
            Clock.Step(1.0f / 64);
            Systems->Run();
        }
    }
    // Returns -1 when the entity has no cooldown, which no running cooldown here can be mistaken
    // for.
    float Left(int entity) {
        auto& pool = World->GetPool<Ads::Cooldown>();
        return pool.Has(entity) ? pool.Get(entity).LeftTime : -1.0f;
    }

    ManualClock Clock;
    std::shared_ptr<EcsWorld> World;
    std::unique_ptr<EcsSystems> Systems;
};

}  // namespace

// A cooldown counts real time, so it runs out while the game is stopped; it goes at 0.
TEST_F(AdsCooldowns, ACooldownFallsByUnscaledTimeAndGoesAtZero) {
    Time::SetTimeScale(0.0f);
    const int entity = World->NewEntity();
    // Half a second is 32 updates: 16 leave 0.25, 31 leave 1/64, and the 32nd reaches 0 and
    // removes the component.
    World->GetPool<Ads::Cooldown>().Add(entity).LeftTime = 0.5f;
    Update(16);
    EXPECT_FLOAT_EQ(Left(entity), 0.25f);
    Update(15);
    EXPECT_FLOAT_EQ(Left(entity), 1.0f / 64);
    Update();
    EXPECT_EQ(Left(entity), -1.0f) << "gone at exactly 0";
}

TEST_F(AdsCooldowns, ForceRestartStartsOrRestartsTheCooldownOnce) {
    struct Case {
        const char* Name;
        float Running;  // below 0: none runs
    };
    // The restart sets 60 whatever was running: 90 is cut down to 60, just as 10 is raised to it.
    // Each case uses a new entity, so cooldowns left by earlier cases do not matter.
    for (const Case c :
         {Case{"none running", -1.0f}, Case{"ten seconds left", 10.0f}, Case{"more left", 90.0f}}) {
        SCOPED_TRACE(c.Name);
        const int entity = World->NewEntity();
        World->GetPool<Ads::ForceRestartCooldown>().Add(entity).RestartTime = 60.0f;
        if (c.Running >= 0) World->GetPool<Ads::Cooldown>().Add(entity).LeftTime = c.Running;
        Update();
        // Counted down first, then restarted: the full 60 s stand after this update.
        EXPECT_FLOAT_EQ(Left(entity), 60.0f);
        EXPECT_FALSE(World->GetPool<Ads::ForceRestartCooldown>().Has(entity))
            << "the request lives one update";
        // A request that lived on would set 60 again; 60 - 1/64 shows that only the countdown ran.
        Update();
        EXPECT_FLOAT_EQ(Left(entity), 60.0f - 1.0f / 64);
    }
}

class PickUpAdLock : public game::test::GameTest {};

TEST_F(PickUpAdLock, APickUpIsLockedByItsAdFlagWhileRewardedAdsAreOn) {
    struct Case {
        bool ForAds;
        bool RewardedOff;
        bool Locked;
    };
    // Only the first of the four combinations locks: the item must be for ads and rewarded ads
    // must not be disabled.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                         Case{false, true, false}}) {
        SCOPED_TRACE(std::string(c.ForAds ? "for ads" : "free") + (c.RewardedOff ? ", rewarded off" : ""));
        Facade::State().GeneralState.IsRewardedAdsDisabled = c.RewardedOff;
        PickUpItem* item = GameObject::Create("PickUp")->AddComponent<PickUpItem>();
        item->ForAds = c.ForAds;
        EXPECT_EQ(ProxyAds::IsLockOnAds(*item), c.Locked);
    }
}
