// The product-analytics gate by region: one US install in twenty by a draw kept in the save,
// always in four regions, never elsewhere.
#include "AnalyticsTestSupport.h"

#include "engine/core/Random.h"
#include "game/frame/save/GameState.h"
#include "game/frame/save/GameStateManager.h"
#include "game/frame/save/SaveManager.h"
#include "game/services/analytics/ABManager.h"
#include "game/services/analytics/ProxyAnalytics.h"

using namespace game;
using namespace game::test;

namespace {

class ABManagerTest : public AnalyticsTest {
protected:
    static int32_t& StoredIndex() { return Facade::State().ABTestState.AmplitudeIndex; }
    // A seed whose first draw of 0 to 19 is `value`.
    static uint64_t SeedDrawing(int value) {
        for (uint64_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::RangeIntInclusive(0, 19) == value) return seed;
        }
    }
    // The save written and read again, as by the next launch.
    static void Relaunch() {
        ASSERT_TRUE(SaveManager::SaveGameState());
        GameStateManager::Reset();
    }
};

}  // namespace

TEST_F(ABManagerTest, AUsDrawOfZeroOpensTheGateAndIsKeptForLaterLaunches) {
    engine::DeviceLocale::SetRegionOverride("US");
    ASSERT_EQ(StoredIndex(), -1);
    engine::Random::Seed(SeedDrawing(0));
    EXPECT_TRUE(ABManager::IsCanInitAmplitude());
    EXPECT_EQ(StoredIndex(), 0);
    Relaunch();
    // Whatever the next draw would be, the stored one stands.
    engine::Random::Seed(SeedDrawing(7));
    EXPECT_TRUE(ABManager::IsCanInitAmplitude());
    EXPECT_EQ(StoredIndex(), 0);
}

TEST_F(ABManagerTest, AUsDrawOtherThanZeroKeepsTheGateShut) {
    engine::DeviceLocale::SetRegionOverride("US");
    engine::Random::Seed(SeedDrawing(13));
    EXPECT_FALSE(ABManager::IsCanInitAmplitude());
    EXPECT_EQ(StoredIndex(), 13);
    StoredIndex() = 7;
    engine::Random::Seed(SeedDrawing(0));
    EXPECT_FALSE(ABManager::IsCanInitAmplitude());
    EXPECT_EQ(StoredIndex(), 7);
}

TEST_F(ABManagerTest, OtherRegionsAnswerWithoutADraw) {
    struct Case {
        const char* Region;
        bool Open;
    };
    const Case cases[] = {{"RU", true},  {"GE", true},  {"TR", true}, {"UA", true},
                          {"DE", false}, {"GB", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Region);
        engine::DeviceLocale::SetRegionOverride(c.Region);
        EXPECT_EQ(ABManager::IsCanInitAmplitude(), c.Open);
        EXPECT_EQ(StoredIndex(), -1);
    }
}

TEST_F(ABManagerTest, AShutGateMakesNoProductRecordsWhileTheOthersRecord) {
    Boot();
    StoredIndex() = 7;
    StartAnalytics("US");
    ProxyAnalytics::VehicleEnter();
    Frame();
    EXPECT_TRUE(Product().Record().Lines().empty());
    EXPECT_EQ(EventNames(Mobile().Record()), std::vector<std::string>{"Vehicle enter"});
}
