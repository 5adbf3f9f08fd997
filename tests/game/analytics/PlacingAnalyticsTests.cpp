// The placing tool's two analytics events: their names, property keys in order, and the map id
// that "Item placed" carries in the lobby, on a map and elsewhere.
#include "game/GameTestSupport.h"

#include "engine/scene/GameObject.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/settings/MapsConfig.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Reports the placing events through ProxyAnalytics and compares what LocalAnalytics recorded with
// one full expected list. The fixture boots an empty world and clears the recorder before and
// after a test, because the record is static and would otherwise run on into the next one. Between
// reports the test changes the global state that the map id is taken from: first no shared data,
// then shared data with a map, then a Lobby object as well.
class PlacingAnalytics : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootEmpty();
        LocalAnalytics::Clear();
    }
    void TearDown() override {
        LocalAnalytics::Clear();
        GameTest::TearDown();
    }
    static std::string Text(const char* value) { return value; }
};

TEST_F(PlacingAnalytics, ThePlacingEventsCarryTheirKeysAndTheMapId) {
    ProxyAnalytics::ItemMapPicked("Crate", "Wooden crate");
    ProxyAnalytics::ItemPlaced("Crate", "Wooden crate", "map", "Objects", "Boxes");
    MapConfig map;
    map.Title = "Sandbox";
    Facade::SharedData = std::make_shared<ASharedData>();
    // The shared data gets the address of a local, so it has to be dropped before the test body
    // ends.
    Facade::SharedData->CurrentMapConfig = &map;
    ProxyAnalytics::ItemPlaced("Ball", "Ball", "menu", "Objects", "Balls");
    // The lobby wins over whatever shared data is left.
    engine::GameObject::Create("Lobby")->AddComponent<Lobby>();
    ProxyAnalytics::ItemPlaced("Ball", "Ball", "menu", "???", "???");
    const auto placed = [](const char* id, const char* source, const char* tag2, const char* mapId) {
        return AnalyticsRawEvent{"Item placed",
                                 {{"item id", Text(id)},
                                  {"title", Text(id == std::string("Crate") ? "Wooden crate" : "Ball")},
                                  {"source", Text(source)},
                                  {"tag 1", Text(tag2 == std::string("???") ? "???" : "Objects")},
                                  {"tag 2", Text(tag2)},
                                  {"map id", Text(mapId)}}};
    };
    const std::vector<AnalyticsRawEvent> expected = {
        {"Item map picked", {{"item id", Text("Crate")}, {"title", Text("Wooden crate")}}},
        placed("Crate", "map", "Boxes", ""),  // no shared data: no map
        placed("Ball", "menu", "Balls", "Sandbox"),
        placed("Ball", "menu", "???", "Lobby"),
    };
    EXPECT_EQ(LocalAnalytics::Events(), expected);
    Facade::SharedData.reset();
}

}  // namespace
