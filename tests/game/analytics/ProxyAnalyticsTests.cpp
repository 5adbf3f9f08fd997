// The analytics facade's events reach the local stand-in with the names and property keys the
// analytics services expect, in the order they were reported.
#include "engine/scene/GameObject.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

class ProxyAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { LocalAnalytics::Clear(); }
    void TearDown() override {
        LocalAnalytics::Clear();
        // The first report made the analytics object; a test without a loop must not leave it to
        // the next one.
        if (Analytics::Exists()) engine::Object::DestroyImmediate(Analytics::Instance()->GetGameObject());
    }
};

}  // namespace

TEST_F(ProxyAnalyticsTest, PlayerKilledNamesTheReasonAsItsSource) {
    struct Case {
        DamageReason Reason;
        const char* Source;
    };
    const Case cases[] = {
        {DamageReason::Unknown, "Unknown"},
        {DamageReason::Unit, "Unit"},
        {DamageReason::PhysicCollision, "PhysicCollision"},
        {DamageReason::DestroyZone, "DestroyZone"},
        {DamageReason::MeleeWeapon, "MeleeWeapon"},
        {DamageReason::Projectile, "Projectile"},
        {DamageReason::Self, "Self"},
        {DamageReason::Vehicle, "Vehicle"},
        {DamageReason::Obstacle, "Obstacle"},
        {DamageReason::DamageZone, "DamageZone"},
        // A number no reason has (a newer save, a bad request) still says which one it was.
        {static_cast<DamageReason>(42), "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        LocalAnalytics::Clear();
        ProxyAnalytics::PlayerKilled(c.Reason);
        const AnalyticsRawEvent expected{"Player killed", {{"source", std::string(c.Source)}}};
        EXPECT_EQ(LocalAnalytics::Events(), std::vector<AnalyticsRawEvent>{expected});
    }
}

TEST_F(ProxyAnalyticsTest, EventsAreKeptInOrderWithTheirPropertiesAsGivenUntilCleared) {
    ProxyAnalytics::AddEvent("Map start", {{"map name", std::string("Sandbox")}});
    ProxyAnalytics::AddEvent("Vehicle enter", {});
    ProxyAnalytics::AddEvent("RateUsResult", {{"starsCount", 4}, {"reviewCount", 1}});
    ProxyAnalytics::AddEvent("HardCurrencyEarn", {{"value", 2.5}, {"placement name", std::string("shop")}});
    const std::vector<AnalyticsRawEvent> expected = {
        {"Map start", {{"map name", std::string("Sandbox")}}},
        {"Vehicle enter", {}},
        {"RateUsResult", {{"starsCount", 4}, {"reviewCount", 1}}},
        {"HardCurrencyEarn", {{"value", 2.5}, {"placement name", std::string("shop")}}},
    };
    EXPECT_EQ(LocalAnalytics::Events(), expected);
    // An int stays an int and a double a double: the services tell them apart.
    EXPECT_TRUE(std::holds_alternative<int32_t>(LocalAnalytics::Events()[2].Data[0].second));
    EXPECT_TRUE(std::holds_alternative<double>(LocalAnalytics::Events()[3].Data[0].second));
    LocalAnalytics::Clear();
    EXPECT_TRUE(LocalAnalytics::Events().empty());
}

TEST_F(ProxyAnalyticsTest, MonsterKilledCarriesTheMonsterIdThenTheReasonAsItsSource) {
    ProxyAnalytics::MonsterKilled("Zombie", DamageReason::Projectile);
    ProxyAnalytics::MonsterKilled("", DamageReason::Unknown);
    const std::vector<AnalyticsRawEvent> expected = {
        {"Monster killed", {{"monster id", std::string("Zombie")}, {"source", std::string("Projectile")}}},
        {"Monster killed", {{"monster id", std::string()}, {"source", std::string("Unknown")}}},
    };
    EXPECT_EQ(LocalAnalytics::Events(), expected);
}
