// The social network's initialisation makes the providers; queued events then reach them in
// order (product, attribution, mobile), ad revenue only the attribution service; the hide
// callback stops and resumes the game and reports the focus at once.
#include "AnalyticsTestSupport.h"

#include "engine/core/Log.h"
#include "game/services/analytics/AnalyticsComponents.h"
#include "game/services/analytics/AnalyticsSystem.h"
#include "game/services/analytics/ProxyAnalytics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace game;
using namespace game::test;

namespace {

using Trace = std::vector<std::string>;

// Services that write what reaches them into one trace, so the order across services shows.
struct TracingProduct final : engine::IProductAnalyticsService {
    // The trace is borrowed, not owned, so it must outlive the service. The same holds for the two
    // services below.
    explicit TracingProduct(Trace& t) : T(&t) {}
    void SetLogging(bool) override {}
    // Of the set-up calls only this one is traced; the others stay silent to keep the expected
    // lists short.
    void Init(const std::string&) override { T->push_back("product.Init"); }
    void SetOnceUserProperty(const std::string&, int32_t) override {}
    void TrackSessionEvents(bool) override {}
    void LogEvent(const std::string& name, const engine::ServiceProperties&) override {
        T->push_back("product:" + name);
    }
    Trace* T;
};
// Events and revenue get different texts, so an ordinary event that wrongly reached attribution
// would show up in the trace by its name.
struct TracingAttribution final : engine::IAttributionService {
    explicit TracingAttribution(Trace& t) : T(&t) {}
    void Init(const std::string&, const std::string&) override { T->push_back("attribution.Init"); }
    void Start() override {}
    void StartAdRevenue() override {}
    void SendEvent(const std::string& name, const engine::ServiceProperties&) override {
        T->push_back("attribution:" + name);
    }
    void LogAdRevenue(const std::string&, const std::string&, double, const std::string&,
                      const engine::ServiceProperties&) override {
        T->push_back("attribution:revenue");
    }
    Trace* T;
};
// Completes the trio. Its entries are expected after those of the product service.
struct TracingMobile final : engine::IMobileAnalyticsService {
    explicit TracingMobile(Trace& t) : T(&t) {}
    void Activate() override { T->push_back("mobile.Activate"); }
    void ReportEvent(const std::string& name, const engine::ServiceProperties&) override {
        T->push_back("mobile:" + name);
    }
    Trace* T;
};

class AnalyticsProvidersTest : public AnalyticsTest {
protected:
    // Call this before the analytics object starts, since the providers initialise whichever
    // services are in place when they are made. Afterwards read the Services trace: Product(),
    // Attribution() and Mobile() cast to the local classes and would throw std::bad_cast.
    void UseTracingServices() {
        engine::AnalyticsServices::Use(
            std::unique_ptr<engine::IProductAnalyticsService>(std::make_unique<TracingProduct>(Services)));
        engine::AnalyticsServices::Use(
            std::unique_ptr<engine::IAttributionService>(std::make_unique<TracingAttribution>(Services)));
        engine::AnalyticsServices::Use(
            std::unique_ptr<engine::IMobileAnalyticsService>(std::make_unique<TracingMobile>(Services)));
    }
    // Finds the analytics system among the update systems by its type. The answer is 0 both when
    // that system is absent and when it has no providers. Instance() makes the analytics object if
    // there is none, so call this after the region and services are set.
    static size_t ProviderCount() {
        for (engine::IEcsSystem* system : Analytics::Instance()->UpdateSystems()->GetAllSystems())
            if (auto* analytics = dynamic_cast<AnalyticsSystem*>(system))
                return analytics->providers().size();
        return 0;
    }
    // The texts all differ, so two swapped fields would show in the record. AdType and
    // RevenuePrecision are filled in too, though the expected attribution record does not contain
    // them.
    static AdRevenueAnalyticsData InterstitialRevenue() {
        AdRevenueAnalyticsData data;
        data.AdRevenue = 0.02;
        data.Currency = "USD";
        data.AdType = 3;
        data.AdUnitIdentifier = "inter";
        data.NetworkName = "local";
        data.RevenuePrecision = "estimated";
        data.CountryCode = "ZZ";
        data.Placement = "after_death";
        data.NetworkPlacement = "after_death_net";
        return data;
    }

    // One list shared by the three services; its order is the order of the calls across them.
    Trace Services;
};

}  // namespace

TEST_F(AnalyticsProvidersTest, AnEventBeforeTheInitialisationIsLostOneAfterReachesProductThenMobile) {
    Boot();
    UseTracingServices();
    // Passing false skips the initial frame, so the next event is queued before the social network
    // has answered.
    StartAnalytics("RU", false);
    ProxyAnalytics::VehicleEnter();
    Frame();
    // The providers were made in that frame, after the queue had been handed to none.
    EXPECT_EQ(Services, (Trace{"product.Init", "attribution.Init", "mobile.Activate"}));
    // Further frames add nothing, which shows that the early event was dropped and not kept for a
    // later delivery.
    Frame(3);
    EXPECT_EQ(Services.size(), 3u);
    ProxyAnalytics::ExitToMainMenu();
    Frame();
    EXPECT_EQ(Services, (Trace{"product.Init", "attribution.Init", "mobile.Activate",
                               "product:Exit to main menu", "mobile:Exit to main menu"}));
    // The facade's journal kept both reports.
    ASSERT_EQ(LocalAnalytics::Events().size(), 2u);
}

TEST_F(AnalyticsProvidersTest, TheLocalServicesRecordTheSetUpThenTheEventAndAttributionGetsNoEvent) {
    Boot();
    // Capture starts before the analytics object is made, so the start-up lines are included.
    engine::LogCapture log;
    StartAnalytics("RU");
    ProxyAnalytics::MapStart("Sandbox");
    Frame();
    EXPECT_EQ(Calls(Product().Record()),
              (std::vector<std::string>{"SetLogging", "Init", "SetOnceUserProperty", "TrackSessionEvents"}));
    // Index 2 is the SetOnceUserProperty call, third in the list checked above.
    EXPECT_EQ(Parse(Product().Record().Lines())[2]["properties"]["name"], "InstallDate");
    EXPECT_EQ(Calls(Attribution().Record()), (std::vector<std::string>{"Init", "Start", "StartAdRevenue"}));
    EXPECT_EQ(Calls(Mobile().Record()), std::vector<std::string>{"Activate"});
    const Json mapStart = {{"event", "Map start"}, {"properties", {{"map name", "Sandbox"}}}};
    EXPECT_EQ(Events(Product().Record()), std::vector<Json>{mapStart});
    EXPECT_EQ(Events(Mobile().Record()), std::vector<Json>{mapStart});
    EXPECT_TRUE(Events(Attribution().Record()).empty());
    // The last line appears because "RU" opens the product gate; the "DE" cases in the next test
    // expect no such line.
    const std::vector<std::string> expectedInfo = {"FB.Init", "FB SDK OnInitSDKComplete", "FB.ActivateApp()",
                                                   "Analytics Amplitude init done"};
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), expectedInfo);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(AnalyticsProvidersTest, TheSocialNetworksOutcomeDecidesWhetherProvidersAreMade) {
    struct Case {
        const char* Name;
        bool Fails;
        bool AlreadyInitialised;
        std::vector<std::string> Info;
        std::vector<std::string> Errors;
        size_t Providers;
    };
    // The completion line is logged on failure too; only the activation and the providers depend
    // on success. When the network was already initialised, the app is activated directly, with a
    // log text lacking the parentheses, and no completion is reported.
    const Case cases[] = {
        {"success", false, false, {"FB.Init", "FB SDK OnInitSDKComplete", "FB.ActivateApp()"}, {}, 3},
        {"failure",
         true,
         false,
         {"FB.Init", "FB SDK OnInitSDKComplete"},
         {"Failed to Initialize the Facebook SDK"},
         0},
        // Kept as the game does it: an initialisation from before leaves analytics without providers.
        {"already initialised", false, true, {"FB.ActivateApp"}, {}, 0},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The analytics object outlives a pass of the loop, so it is destroyed at once; otherwise
        // StartAnalytics would find the old one and not start again.
        if (Analytics::Exists()) engine::Object::DestroyImmediate(Analytics::Instance()->GetGameObject());
        // Both resets come before the switches below, which have to be set on the fresh social
        // network to affect this case. They also give each case new records.
        engine::SocialNetwork::Reset();
        engine::AnalyticsServices::Reset();
        if (c.Fails) Social().SetInitSucceeds(false);
        if (c.AlreadyInitialised) Social().SetAlreadyInitialised();
        engine::LogCapture log;
        StartAnalytics("DE");  // the product-analytics gate is closed: no line of its own
        Frame(2);
        EXPECT_EQ(log.Texts(engine::LogLevel::Info), c.Info);
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), c.Errors);
        // Success gives three providers even in "DE", so the closed gate silences the product
        // provider but does not leave it out.
        EXPECT_EQ(ProviderCount(), c.Providers);
        ProxyAnalytics::VehicleEnter();
        ProxyAnalytics::AddAdRevenueEvent(InterstitialRevenue());
        Frame();
        EXPECT_EQ(EventNames(Mobile().Record()),
                  c.Providers ? std::vector<std::string>{"Vehicle enter"} : std::vector<std::string>{});
        // Both queues are emptied in the update, whether anyone took the events or not.
        engine::EcsWorld& world = Analytics::Instance()->World();
        EXPECT_EQ(world.GetPool<AnalyticsRawEvent>().Count(), 0u);
        EXPECT_EQ(world.GetPool<AnalyticsAdRevenueEvent>().Count(), 0u);
        // Activation does not depend on providers: the already initialised case activates the app
        // and still has none.
        const bool activated = !c.Fails;
        EXPECT_EQ(Calls(Social().Record()).back() == "ActivateApp", activated);
    }
}

TEST_F(AnalyticsProvidersTest, HidingStopsTheGameAndReportsFocusLostAtOnceShowingKeepsAnOpenPopupsPause) {
    Boot();
    StartAnalytics("RU");
    // The argument says whether the game is shown, so false hides it and true brings it back.
    Social().SimulateHide(false);
    // Delivered within the call, not queued for the next update.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(EventNames(Product().Record()), std::vector<std::string>{"Application: Focus Lost"});
    EXPECT_EQ(EventNames(Mobile().Record()), std::vector<std::string>{"Application: Focus Lost"});
    EXPECT_TRUE(Events(Attribution().Record()).empty());
    EXPECT_TRUE(Events(Mobile().Record())[0]["properties"].empty());

    // Opens a popup while the game is hidden, giving the pause a second reason that must survive
    // the return.
    UI->Get<TestPopup>()->Show();
    Frame();
    ASSERT_TRUE(UI->IsAnyPopups());
    // The focus event is still sent on return, although the time scale stays at 0 for the popup.
    Social().SimulateHide(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(EventNames(Mobile().Record()),
              (std::vector<std::string>{"Application: Focus Lost", "Application: Focus"}));

    UI->Get<TestPopup>()->Hide();
    // Gives the popup time to close, so that the next hide and show runs with no popup open.
    Frame(30);
    ASSERT_FALSE(UI->IsAnyPopups());
    // Hiding first stops time again, so the final 1 must come from the showing that follows.
    Social().SimulateHide(false);
    Social().SimulateHide(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(AnalyticsProvidersTest,
       WithoutTheMobileTemplateOneErrorAndNoMobileRecordsAdRevenueOnlyForAttribution) {
    // Replaces the settings written by SetUp. It has to happen before the start, when the mobile
    // template is looked up.
    WriteSettings(false);
    Boot();
    engine::LogCapture log;
    StartAnalytics("RU");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"AppMetricaPrefab is null"});
    ProxyAnalytics::VehicleEnter();
    ProxyAnalytics::AddAdRevenueEvent(InterstitialRevenue());
    Frame();
    EXPECT_TRUE(Mobile().Record().Lines().empty());
    EXPECT_EQ(EventNames(Product().Record()), std::vector<std::string>{"Vehicle enter"});
    const std::vector<Json> attribution = Parse(Attribution().Record().Lines());
    // Three set-up calls (Init, Start, StartAdRevenue) plus one revenue call make 4, so the
    // revenue is at index 3. The vehicle event adds nothing here.
    ASSERT_EQ(attribution.size(), 4u);
    // The mediation network is the one value that does not come from the revenue data; the
    // country, unit and placements are nested one level deeper.
    const Json expected = {{"call", "LogAdRevenue"},
                           {"properties",
                            {{"networkName", "local"},
                             {"mediationNetwork", "ApplovinMax"},
                             {"revenue", 0.02},
                             {"currency", "USD"},
                             {"additionalParameters",
                              {{"countryCode", "ZZ"},
                               {"adUnitIdentifier", "inter"},
                               {"placement", "after_death"},
                               {"networkPlacement", "after_death_net"}}}}}};
    // ordered_json compares member order too.
    EXPECT_EQ(attribution[3], expected);
    // Event records have no "call" member; the empty default lets them pass through this check
    // without an exception.
    for (const auto& r : Parse(Product().Record().Lines())) EXPECT_NE(r.value("call", ""), "LogAdRevenue");
}

TEST_F(AnalyticsProvidersTest, InsideTheEditorNoProviderIsMadeAndNoRevenueReported) {
    // Set before the start, when the choice of providers is made; TearDown switches it back. "RU"
    // is used so that a closed product gate cannot explain the empty product record.
    engine::Application::SetEditor(true);
    Boot();
    StartAnalytics("RU");
    EXPECT_EQ(ProviderCount(), 0u);
    ProxyAnalytics::VehicleEnter();
    ProxyAnalytics::AddAdRevenueEvent(InterstitialRevenue());
    Frame();
    EXPECT_TRUE(Product().Record().Lines().empty());
    EXPECT_TRUE(Attribution().Record().Lines().empty());
    EXPECT_TRUE(Mobile().Record().Lines().empty());
    // The social network still starts and hears of the app.
    EXPECT_EQ(Calls(Social().Record()), (std::vector<std::string>{"Init", "InitComplete", "ActivateApp"}));
}

TEST_F(AnalyticsProvidersTest, RecordsKeepIntegersDoublesAndTextsApartAndReachTheFileEachFrame) {
    Boot();
    StartAnalytics("RU");
    // The number 5.0 and the text "5" are the telling pair: a writer that shortened doubles or
    // dropped quotes would make them look like an integer.
    ProxyAnalytics::AddEvent("Values",
                             {{"int", 1}, {"double", 5.0}, {"small", 0.25}, {"text", std::string("5")}});
    Frame();
    // The raw line is compared, not parsed JSON, because the JSON library treats 5 and 5.0 as
    // equal.
    const std::string line =
        R"({"event":"Values","properties":{"int":1,"double":5.0,"small":0.25,"text":"5"}})";
    ASSERT_FALSE(Mobile().Record().Lines().empty());
    EXPECT_EQ(Mobile().Record().Lines().back(), line);
    // The file is read while the service is still running, so the lines must have been written out
    // during the frame and not at shutdown.
    std::ifstream file(Root / "data" / engine::LocalMobileAnalytics::RecordFileName);
    std::vector<std::string> written;
    for (std::string l; std::getline(file, l);) written.push_back(l);
    // Memory and file must match line for line, which includes the Activate record from the start.
    EXPECT_EQ(written, Mobile().Record().Lines());
}

TEST_F(AnalyticsProvidersTest, NoKeyReachesARecordOrTheLog) {
    // Two different texts, so each can be searched for separately in the collected output.
    const std::string productKey = "0123456789abcdef0123456789abcdef";
    const std::string attributionKey = "AbCdEfGhIjKlMnOpQrStUv";
    ::setenv("SANDBOX_PRODUCT_ANALYTICS_KEY", productKey.c_str(), 1);
    ::setenv("SANDBOX_ATTRIBUTION_KEY", attributionKey.c_str(), 1);
    Boot();
    engine::LogCapture log;
    StartAnalytics("RU");
    ProxyAnalytics::VehicleEnter();
    ProxyAnalytics::AddAdRevenueEvent(InterstitialRevenue());
    // The variables are removed right after this frame, ahead of the ASSERT below, which returns
    // early on failure and would otherwise leave them set for later tests.
    Frame();
    ::unsetenv("SANDBOX_PRODUCT_ANALYTICS_KEY");
    ::unsetenv("SANDBOX_ATTRIBUTION_KEY");
    // Shows that the product service was really used in this run; with a closed gate its key might
    // never have come into play.
    ASSERT_FALSE(Product().Record().Lines().empty());
    std::string everything;
    // Gathers each regular file under the data folder, at any depth, and then adds the captured
    // log, so one search covers both.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Root / "data"))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path());
            everything.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    for (const engine::LogLine& l : log.Lines()) everything += l.Text + "\n";
    // Proves that the collected text holds the records. Without it the two searches below would
    // also pass on an empty text.
    EXPECT_NE(everything.find("Vehicle enter"), std::string::npos);
    EXPECT_EQ(everything.find(productKey), std::string::npos);
    EXPECT_EQ(everything.find(attributionKey), std::string::npos);
}

TEST_F(AnalyticsProvidersTest, AFailedWriteLogsOnceAndTheRecordsStayInMemory) {
    Boot();
    // A plain file where the records' folder should be.
    std::filesystem::create_directories(Root / "data");
    // The temporary stream closes at the end of this statement, leaving a file named "analytics"
    // where a folder of that name is needed, so the records cannot be written beneath it.
    std::ofstream(Root / "data" / "analytics") << "in the way";
    engine::LogCapture log;
    StartAnalytics("DE");
    // Three frames with one event each give three chances to warn, against the single warning
    // expected below.
    for (int i = 0; i < 3; ++i) {
        ProxyAnalytics::VehicleEnter();
        Frame();
    }
    EXPECT_EQ(EventNames(Mobile().Record()),
              (std::vector<std::string>{"Vehicle enter", "Vehicle enter", "Vehicle enter"}));
    // One line per record file that cannot be written (the social network's and the two used).
    const auto warnings = log.Texts(engine::LogLevel::Warning);
    // Warnings are counted by file name, since the other record files log their own and a plain
    // total would mix them.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("mobile.jsonl") != std::string::npos; }),
              1);
}
