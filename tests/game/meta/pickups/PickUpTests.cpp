// Pick-ups on a small sandbox map: touched through physics, granted through the pipeline rows,
// behind rewarded ads whose continuation the test runs as a watched ad does.
#include "PickUpTestSupport.h"

#include "engine/core/Log.h"
#include "engine/services/ads/LocalAdsMediation.h"
#include "game/meta/pickups/PickUpComponents.h"
#include "game/services/ads/Ads.h"

using namespace game;
using namespace game::test;

namespace {

using PickUps = PickUpMapTest;

// Looks for the marker on the entity rather than at the active flag, because a pick-up waiting to
// respawn is inactive too.
bool HiddenForGood(const PickUpItem& item) {
    return item.GetEcsWorld()->GetPool<WasCheckDisableByReward>().Has(item.EcsEntity());
}

}  // namespace

// An empty reward list counts as all held. A single reward that can still be given keeps the
// pick-up visible: in the last case the rifle is owned, but the coins remain.
TEST_F(PickUps, APickUpWhoseRewardsAreAllHeldIsHiddenForGoodAtTheFirstRun) {
    struct Case {
        const char* Name;
        std::string Rewards;
        bool OwnRifle;
        bool Hidden;
    };
    const Case cases[] = {
        {"no rewards", "", false, true},
        {"an owned weapon only", Rifle(), true, true},
        {"a weapon not owned", Rifle(), false, false},
        {"an owned weapon and coins", Rifle() + ", " + Coins(1), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Ownership is settled before Boot, whose first frame already makes the check.
        Facade::State().OwnershipState.OwnedWeapons.clear();
        if (c.OwnRifle) Facade::State().OwnershipState.OwnedWeapons.push_back("rifle");
        Boot(R"("Rewards": [)" + c.Rewards + "]");
        ASSERT_NE(Item(), nullptr);
        EXPECT_EQ(!Item()->GetGameObject()->ActiveSelf(), c.Hidden);
        EXPECT_EQ(HiddenForGood(*Item()), c.Hidden);
    }
}

TEST_F(PickUps, AFreeFinitePickUpGrantsOnceIsDestroyedAndPlaysTheCollectionSound) {
    Boot(R"("Rewards": [)" + Coins(5) + "]");
    Touch("Bare");
    EXPECT_EQ(CoinCount(), 5.0);
    EXPECT_EQ(Item(), nullptr) << "destroyed after granting";
    EXPECT_EQ(Sounds, std::vector<std::string>{"Collect"});
}

// With two trigger boxes one meeting counts twice: 2 x 5 = 10 coins and two sounds, and the second
// meeting brings the total to 20.
TEST_F(PickUps, TwoTouchesInOneFrameGrantTwice) {
    Boot(R"("IsInfinite": true, "Rewards": [)" + Coins(5) + "]", 2);
    Touch("Bare");
    EXPECT_EQ(CoinCount(), 10.0);
    EXPECT_EQ(Sounds, (std::vector<std::string>{"Collect", "Collect"}));
    Touch("Bare");
    EXPECT_EQ(CoinCount(), 20.0) << "an infinite pick-up stays";
    EXPECT_TRUE(Item()->GetGameObject()->ActiveSelf());
}

TEST_F(PickUps, AWeaponGoesToTheCollectorsHolderAsOneRequestAndIsReportedFree) {
    Boot(R"("IsInfinite": true, "Rewards": [)" + Rifle() + ", " + Coins(2) + "]");
    Touch("Collector");
    Frame();  // the request reaches the equip row of the next frame
    EXPECT_EQ(WeaponRequests, std::vector<std::string>{"rifle to Collector"});
    EXPECT_EQ(CoinCount(), 2.0);
    std::vector<AnalyticsRawEvent> pickups;
    for (const auto& e : LocalAnalytics::Events())
        if (e.Id == "WeaponPickup") pickups.push_back(e);
    EXPECT_EQ(pickups,
              (std::vector<AnalyticsRawEvent>{
                  {"WeaponPickup", {{"type", std::string("free")}, {"itemId", std::string("rifle")}}}}));

    // Without a weapon holder the weapon is left out and the rest is granted.
    Touch("Bare");
    Frame();
    // The list still holds only the request from the first touch, while the coins went from 2 to
    // 4.
    EXPECT_EQ(WeaponRequests.size(), 1u);
    EXPECT_EQ(CoinCount(), 4.0);
}

// The first two ads only raise the count. The third reaches 3, grants the 7 coins and sets the
// label back to 0/3 while the pick-up hides. No frame runs after the last ad, so all of this
// happens inside the ad's continuation.
TEST_F(PickUps, ThreeAdsGrantOnceAndTheRespawnStartsTheCountAgain) {
    Boot(R"("ForAds": true, "_needAdsCount": 3, "IsRespawn": true, "RespawnTime": 5, "Rewards": [)" +
         Coins(7) + "]");
    EXPECT_EQ(Label(), "0/3");
    EXPECT_TRUE(Item()->AdsView()->ActiveSelf());
    std::vector<std::string> labels;
    for (int ad = 0; ad < 3; ++ad) {
        Touch("Bare");
        EXPECT_EQ(CoinCount(), 0.0) << "asked for an ad, nothing granted yet";
        WatchAd();
        labels.push_back(Label());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1/3", "2/3", "0/3"}));
    EXPECT_EQ(CoinCount(), 7.0);
    EXPECT_TRUE(Item()->Respawning);
    EXPECT_FALSE(Item()->GetGameObject()->ActiveSelf());
}

// An infinite pick-up does not start its count again. The third ad grants for the first time, and
// the fourth makes it 4 of 3, which is still enough, so it grants again.
TEST_F(PickUps, AnInfinitePickUpThatNeededThreeAdsGrantsAfterEveryFurtherAd) {
    Boot(R"("ForAds": true, "_needAdsCount": 3, "IsInfinite": true, "Rewards": [)" + Coins(1) + "]");
    for (int ad = 0; ad < 3; ++ad) {
        Touch("Bare");
        WatchAd();
    }
    EXPECT_EQ(CoinCount(), 1.0);
    Touch("Bare");
    WatchAd();
    EXPECT_EQ(CoinCount(), 2.0);
    EXPECT_EQ(Label(), "4/3");
}

TEST_F(PickUps, WithRewardedAdsDisabledAnAdPickUpGrantsAtOnceHidesItsBadgeAndKeepsItsLabel) {
    // Set before Boot, so that the pick-up already sees it when it decides on its badge.
    Facade::State().GeneralState.IsRewardedAdsDisabled = true;
    Boot(R"("ForAds": true, "_needAdsCount": 3, "IsInfinite": true, "Rewards": [)" + Coins(3) + "]");
    EXPECT_FALSE(Item()->AdsView()->ActiveSelf());
    Touch("Bare");
    EXPECT_EQ(CoinCount(), 3.0);
    EXPECT_TRUE(PendingRewardRequests().empty());
    // The grant did not pass through an ad, so the count behind the label did not move.
    EXPECT_EQ(Label(), "0/3");
}

TEST_F(PickUps, WithNoAdReadyNothingIsGrantedAndTheCountStays) {
    Boot(R"("ForAds": true, "_needAdsCount": 1, "Rewards": [)" + Coins(3) + "]");
    // Called for its effect: the ads side has to exist before its mediation is fetched and
    // changed.
    Ads::Ads::Instance();
    // A cast to a reference throws if another mediation is installed, so the test cannot go on
    // with the wrong one.
    auto& service = dynamic_cast<engine::LocalAdsMediation&>(engine::AdsMediation::Get());
    service.Settings().LoadError = engine::AdsErrorCode::NoFill;
    // Gives the loads time to end in the error just set; the next line makes sure that no ad is
    // ready before the touch.
    Frame(64);
    ASSERT_FALSE(service.IsRewardedReady("reward"));
    Touch("Bare");
    // Runs on for a while, so that a grant arriving late would be noticed as well.
    Frame(64);
    EXPECT_EQ(CoinCount(), 0.0);
    EXPECT_EQ(Item()->CurrentAdsCount(), 0);
    EXPECT_EQ(Label(), "0/1");
    EXPECT_TRUE(Sounds.empty());
}

TEST_F(PickUps, AnAdThatEndsAfterThePickUpIsGoneGrantsNothing) {
    Boot(R"("ForAds": true, "_needAdsCount": 1, "Rewards": [)" + Coins(3) + "]");
    Touch("Bare");
    // The request is still pending when its pick-up is destroyed, so the continuation runs with
    // nothing left to grant from.
    engine::Object::DestroyImmediate(Item()->GetGameObject());
    WatchAd();
    Frame();
    EXPECT_EQ(CoinCount(), 0.0);
    EXPECT_TRUE(Sounds.empty());
}

// The frame step follows from the numbers: 5 s last 320 frames at 64 frames a second. After 319
// the pick-up is still hidden, and the 320th brings it back, also with the game's time standing
// still.
TEST_F(PickUps, ARespawningPickUpIsBackInTheFirstFrameAfterItsPauseOfUnscaledTime) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        // The second round ends at scale 0, and each boot and touch needs running time, so the
        // scale is set to 1 first and changed only after the touch.
        engine::Time::SetTimeScale(1.0f);
        Boot(R"("IsRespawn": true, "RespawnTime": 5, "Rewards": [)" + Coins(1) + "]");
        PickUpItem* item = Item();
        item->GetTransform()->SetPosition(engine::GameObject::Find("Bare")->GetTransform()->Position());
        Frame();  // the touch: 5 s from the end of this frame
        ASSERT_FALSE(item->GetGameObject()->ActiveSelf());
        // Moved out of reach during the pause, or it would be collected again as soon as it came
        // back.
        item->GetTransform()->SetPosition(kAway);
        engine::Time::SetTimeScale(timeScale);
        Frame(319);
        EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
        Frame();
        EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(item->Respawning);
    }
}

TEST_F(PickUps, ARespawningPickUpHiddenForGoodWhileItWaitedStaysHidden) {
    Boot(R"("IsRespawn": true, "RespawnTime": 1, "Rewards": [)" + Rifle() + "]");
    // Only this collector has a weapon holder, so only here is the rifle actually granted.
    Touch("Collector");
    ASSERT_TRUE(Item()->Respawning);
    Facade::State().OwnershipState.OwnedWeapons.push_back("rifle");
    // 128 frames are 2 s, twice the pause, so the respawn has come due. By then the rifle is owned
    // and nothing is left to give, and that outweighs the return.
    Frame(128);
    EXPECT_FALSE(Item()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(HiddenForGood(*Item()));
}
