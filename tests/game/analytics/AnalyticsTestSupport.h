#pragma once
// A scene with the screen manager of the UI tests, the game settings with the analytics settings
// (the mobile-analytics template included), the service records in the test's data folder, and
// helpers to start the analytics object in a given region and read what each service got.
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/services/analytics/AnalyticsServices.h"
#include "engine/services/analytics/DeviceLocale.h"
#include "engine/services/analytics/LocalAnalyticsServices.h"
#include "engine/services/analytics/LocalSocialNetwork.h"
#include "game/frame/ui/UITestSupport.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/analytics/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::test {

using Json = nlohmann::ordered_json;

class AnalyticsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_FALSE(Analytics::Exists()) << "an earlier test left the analytics object";
        WriteSettings(true);
        Write("AppMetrica.json", R"({"name": "AppMetrica", "components": []})");
        LocalAnalytics::Clear();
        engine::Application::SetPersistentDataPath((Root / "data").string());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Application::SetEditor(false);
        LocalAnalytics::Clear();
        UITest::TearDown();
        engine::Application::SetPersistentDataPath("");
    }

    // The game settings, with or without the mobile-analytics template.
    void WriteSettings(bool withTemplate) {
        Write("GameSettings.json",
              R"({"$type": "GameSettings", "AnalyticsSettings": {"$asset": "Analytics"},
                  "HardItemConfig": {"$asset": "Items/Gem"}})");
        Write("Analytics.json",
              std::string(R"({"$type": "AnalyticsSettings")") +
                  (withTemplate ? R"(, "AppMetricaPrefab": {"$template": "AppMetrica"}})" : "}"));
        Write("Items/Gem.json", R"({"$type": "ItemConfig", "Id": "Gem"})");
        Write("Items/Coin.json", R"({"$type": "ItemConfig", "Id": "Coin"})");
    }

    // A scene with the screen manager and a popup template; the analytics object is not made yet.
    void Boot() {
        BootUI({MakeTemplate<TestPopup>("Popup")}, [](UIMain& ui) { ui.animatePopup = false; });
    }

    // Makes the analytics object in this region; the social network answers in the next frame.
    void StartAnalytics(const std::string& region, bool runInitFrame = true) {
        engine::DeviceLocale::SetRegionOverride(region);
        Analytics::Instance();
        if (runInitFrame) Frame();
    }

    static engine::LocalProductAnalytics& Product() {
        return dynamic_cast<engine::LocalProductAnalytics&>(engine::AnalyticsServices::Product());
    }
    static engine::LocalAttribution& Attribution() {
        return dynamic_cast<engine::LocalAttribution&>(engine::AnalyticsServices::Attribution());
    }
    static engine::LocalMobileAnalytics& Mobile() {
        return dynamic_cast<engine::LocalMobileAnalytics&>(engine::AnalyticsServices::Mobile());
    }
    static engine::LocalSocialNetwork& Social() { return *engine::LocalSocialNetwork::Current(); }

    static std::vector<Json> Parse(const std::vector<std::string>& lines) {
        std::vector<Json> records;
        for (const std::string& line : lines) records.push_back(Json::parse(line));
        return records;
    }
    // The event records of a service, in order.
    static std::vector<Json> Events(const engine::ServiceRecordWriter& record) {
        std::vector<Json> events;
        for (Json& r : Parse(record.Lines()))
            if (r.contains("event")) events.push_back(std::move(r));
        return events;
    }
    // The names of the calls (not events) a service got, in order.
    static std::vector<std::string> Calls(const engine::ServiceRecordWriter& record) {
        std::vector<std::string> calls;
        for (const Json& r : Parse(record.Lines()))
            if (r.contains("call")) calls.push_back(r["call"]);
        return calls;
    }
    // The "time stamp" of every "Time funnel" event the service got.
    static std::vector<int> Marks(const engine::ServiceRecordWriter& record) {
        std::vector<int> marks;
        for (const Json& e : Events(record))
            if (e["event"] == "Time funnel") marks.push_back(e["properties"]["time stamp"].get<int>());
        return marks;
    }
    static std::vector<std::string> EventNames(const engine::ServiceRecordWriter& record) {
        std::vector<std::string> names;
        for (const Json& e : Events(record)) names.push_back(e["event"]);
        return names;
    }
};

}  // namespace game::test
