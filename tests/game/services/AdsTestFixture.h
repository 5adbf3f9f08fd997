#pragma once
// A scene with the screen manager of the UI tests, the ads settings (named ad units, the default
// pauses) and the ads object over a new local stand-in, with helpers counted in 1/64 s frames.
#include "engine/core/Time.h"
#include "engine/services/ads/LocalAdsMediation.h"
#include "game/frame/ui/UITestSupport.h"
#include "game/services/ads/Ads.h"
#include "game/services/ads/AdsComponents.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/CooldownComponents.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace game::test {

class AdsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Write("GameSettings.json", R"({"$type": "GameSettings", "AdsSettings": {"$asset": "Ads"}})");
        Write("Ads.json", R"({"$type": "AdsSettings", "ApplovinSDKKey": "KEY-never-written",
            "Android_InterstitialAdUnitId": "inter", "Android_RewardedAdUnitId": "reward",
            "Android_BannerAdUnitId": "banner"})");
        LocalAnalytics::Clear();
        // The stand-in's records go to the test's folder.
        engine::Application::SetPersistentDataPath(Root.string());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        LocalAnalytics::Clear();
        UITest::TearDown();
    }

    // Replaces the ads settings; `fields` are added to the named ad units and the key.
    void WriteAds(const std::string& fields) {
        Write("Ads.json", R"({"$type": "AdsSettings", "ApplovinSDKKey": "KEY-never-written",
            "Android_InterstitialAdUnitId": "inter", "Android_RewardedAdUnitId": "reward",
            "Android_BannerAdUnitId": "banner")" +
                              (fields.empty() ? "" : ", " + fields) + "}");
    }
    // The records of ads.jsonl, in order.
    std::vector<nlohmann::json> Records() const {
        std::vector<nlohmann::json> records;
        std::ifstream in(Root / engine::LocalAdsMediation::RecordFileName);
        for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
        return records;
    }
    int Calls(const std::string& call) const {
        int n = 0;
        for (const auto& r : Records()) n += r.value("call", "") == call;
        return n;
    }

    static engine::LocalAdsMediation& Service() {
        return dynamic_cast<engine::LocalAdsMediation&>(engine::AdsMediation::Get());
    }
    static engine::EcsWorld& AdsWorld() { return Ads::Ads::Instance()->World(); }
    // Makes the ads object; the stand-in reports its initialisation in the next frame.
    void StartAds() {
        Ads::Ads::Instance();
        Frame();
    }
    // Runs whole frames for `seconds` of time (rounded to frames).
    void Seconds(double seconds) { Frame(static_cast<int>(std::lround(seconds * 64.0))); }

    // The interstitial pause left, in seconds; negative when none runs.
    static float PauseLeft() {
        engine::EcsWorld& world = AdsWorld();
        for (const int entity : world.Filter<Ads::AdsInterstitialTag>().End()) {
            auto& cooldowns = world.GetPool<Ads::Cooldown>();
            return cooldowns.Has(entity) ? cooldowns.Get(entity).LeftTime : -1.0f;
        }
        return -1.0f;
    }
    static int EventsNamed(const std::string& id) {
        int n = 0;
        for (const auto& e : LocalAnalytics::Events()) n += e.Id == id;
        return n;
    }
    static int LinesWith(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.Text == text;
        return n;
    }
};

}  // namespace game::test
