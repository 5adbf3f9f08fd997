// The local store-review stand-in: answers on the next frame whatever the time scale, one record
// line per call, errors scripted by review-standin.json.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/services/review/LocalStoreReview.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace engine::test;

namespace {

// Points the data path at a scratch folder, where the client looks for its settings file and
// writes its records.
class LocalReview : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Application::SetPersistentDataPath(Folder.string());
        BootEmpty();
    }
    // Resetting here rather than in the tests also covers a test that an ASSERT ended early.
    void TearDown() override {
        SceneTest::TearDown();
        Time::SetTimeScale(1.0f);
        Application::SetPersistentDataPath("");
    }
    // Replaces the whole file and closes it before returning. Call it before StoreReview::Create,
    // as the settings apply to the next client.
    void WriteSettings(const std::string& text) {
        std::ofstream(Folder / LocalReviewSettings::FileName) << text;
    }
    // An absent file gives an empty list; a line that is not JSON throws.
    std::vector<nlohmann::json> Records() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(Folder / LocalStoreReview::RecordFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Must stay declared before Folder: members are initialised in declaration order, and Folder
    // is built from this one's path.
    TempDir Scratch;
    const std::filesystem::path Folder = Scratch.Path();
};

// Waits on a request, then launches with its ticket and waits again, writing what it saw.
Routine RequestThenLaunch(IStoreReview& review, std::vector<std::string>& seen) {
    const auto request = review.RequestReviewFlow();
    co_await request->Wait();
    seen.push_back("request@" + std::to_string(Time::FrameCount()));
    // A failed request has no ticket, so the routine ends here with a single entry in `seen`.
    if (request->Error()) co_return;
    const auto launch = review.LaunchReviewFlow(*request->Info());
    co_await launch->Wait();
    // Gives for example "launch@12 ok", or the error's name in place of "ok".
    seen.push_back(std::string("launch@") + std::to_string(Time::FrameCount()) +
                   (launch->Error() ? " " + ReviewErrorName(*launch->Error()) : " ok"));
}

}  // namespace

TEST_F(LocalReview, EachCallAnswersOnTheNextFrameAlsoWhileTimeStands) {
    // The second pass stops scaled time, so an answer that depended on it would never come.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        const std::unique_ptr<IStoreReview> review = StoreReview::Create();
        const auto request = review->RequestReviewFlow();
        EXPECT_FALSE(request->IsDone());
        // A pending call has neither a ticket nor an error.
        EXPECT_FALSE(request->Info());
        EXPECT_FALSE(request->Error());
        Frame();
        // ASSERT rather than EXPECT, because the ticket is dereferenced below.
        ASSERT_TRUE(request->IsDone());
        ASSERT_TRUE(request->Info());
        EXPECT_FALSE(request->Error());
        EXPECT_FALSE(request->Info()->Ticket.empty());
        const auto launch = review->LaunchReviewFlow(*request->Info());
        EXPECT_FALSE(launch->IsDone());
        Frame();
        EXPECT_TRUE(launch->IsDone());
        EXPECT_FALSE(launch->Error());
        // A launch hands out no ticket even when it succeeds; success is being done without an
        // error.
        EXPECT_FALSE(launch->Info());
    }
}

TEST_F(LocalReview, ARoutineWaitingOnTheCallsResumesOneFrameAfterEach) {
    Time::SetTimeScale(0.0f);
    const std::unique_ptr<IStoreReview> review = StoreReview::Create();
    std::vector<std::string> seen;
    const int64_t f = Time::FrameCount();
    // The routine keeps references to `review` and `seen`, so both must live until it finishes. It
    // makes its request within frame f: with f = 10 the entries are "request@11" and "launch@12
    // ok".
    RoutineScheduler::Main().Start(RequestThenLaunch(*review, seen));
    // One frame more than the routine needs, so a late or repeated entry would show up.
    Frame(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"request@" + std::to_string(f + 1),
                                              "launch@" + std::to_string(f + 2) + " ok"}));
}

TEST_F(LocalReview, EveryCallIsOneRecordLineAndOneInfoLineAndARunStartsANewFile) {
    // What an earlier run wrote is gone with this run's first line.
    std::ofstream(Folder / LocalStoreReview::RecordFileName) << R"({"call": "from before"})" << '\n';
    LogCapture capture;
    // Frames pass before and between the calls so that their recorded times can be told apart.
    Frame(3);
    const double requestedAt = Time::UnscaledTimeSinceStart();
    const std::unique_ptr<IStoreReview> review = StoreReview::Create();
    const auto request = review->RequestReviewFlow();
    Frame(2);
    const double launchedAt = Time::UnscaledTimeSinceStart();
    review->LaunchReviewFlow(*request->Info());
    // A ticket that was not given out is still recorded, as InvalidRequest.
    review->LaunchReviewFlow(ReviewInfo{"never given"});
    // Read without another frame: a record is written when the call is made, not when its answer
    // arrives.
    const std::vector<nlohmann::json> records = Records();
    ASSERT_EQ(records.size(), 3u);
    // The JSON library sorts object keys, so the dumped texts match whatever order the fields were
    // written in.
    EXPECT_EQ(
        records[0].dump(),
        nlohmann::json({{"time", requestedAt}, {"call", "RequestReviewFlow"}, {"result", "ok"}}).dump());
    EXPECT_EQ(records[1].at("call"), "LaunchReviewFlow");
    EXPECT_EQ(records[1].at("result"), "ok");
    EXPECT_DOUBLE_EQ(records[1].at("time").get<double>(), launchedAt);
    EXPECT_EQ(records[2].at("result"), "InvalidRequest");
    EXPECT_EQ(capture.Texts(LogLevel::Info),
              (std::vector<std::string>{"Local store review: RequestReviewFlow answers ok",
                                        "Local store review: LaunchReviewFlow answers ok",
                                        "Local store review: LaunchReviewFlow answers InvalidRequest"}));
}

TEST_F(LocalReview, ATicketAllowsOneLaunchOfTheClientThatGaveItOut) {
    const std::unique_ptr<IStoreReview> review = StoreReview::Create();
    const std::unique_ptr<IStoreReview> other = StoreReview::Create();
    const auto request = review->RequestReviewFlow();
    Frame();
    const ReviewInfo ticket = *request->Info();
    // The foreign client tries first. Its refusal must not use up the ticket, since the launch
    // after it still succeeds.
    const auto elsewhere = other->LaunchReviewFlow(ticket);
    const auto first = review->LaunchReviewFlow(ticket);
    // Made in the same frame as the first launch, before that one has been answered, and refused
    // all the same.
    const auto second = review->LaunchReviewFlow(ticket);
    Frame();
    EXPECT_EQ(elsewhere->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_FALSE(first->Error());
    EXPECT_EQ(second->Error(), ReviewErrorCode::InvalidRequest);
}

TEST_F(LocalReview, TheStandInFileScriptsTheErrorsOfTheNextClient) {
    // Launch stays "" where the request fails, because the loop goes on to the next case before
    // launching.
    struct Case {
        const char* File;
        std::string Request, Launch;  // "ok" or the error code's name
        const char* ErrorLine;        // "" for none
    };
    // An empty string and null both mean no error. One unknown name voids the whole file: in the
    // fourth row the valid NetworkError is dropped as well and both calls answer ok. The sixth row
    // lacks its closing brace.
    const Case cases[] = {
        {R"({"RequestError": "NetworkError"})", "NetworkError", "", ""},
        {R"({"LaunchError": "StoreNotFound"})", "ok", "StoreNotFound", ""},
        {R"({"RequestError": "", "LaunchError": null})", "ok", "ok", ""},
        {R"({"RequestError": "NetworkError", "LaunchError": "NoSuchCode"})", "ok", "ok",
         "LaunchError names no error code"},
        {R"({"RequestError": 3})", "ok", "ok", "RequestError names no error code"},
        {R"({"RequestError": "NetworkError")", "ok", "ok", "is not a JSON object"},
        {R"(["InternalError"])", "ok", "ok", "is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        WriteSettings(c.File);
        // Capturing starts before the client is created, so that complaints about the file are
        // caught whenever it is read.
        LogCapture capture;
        const std::unique_ptr<IStoreReview> review = StoreReview::Create();
        const auto request = review->RequestReviewFlow();
        Frame();
        EXPECT_EQ(request->Error() ? ReviewErrorName(*request->Error()) : "ok", c.Request);
        // Comparing the two flags for inequality demands exactly one of them.
        EXPECT_NE(request->Info().has_value(), request->Error().has_value()) << "a ticket or an error";
        if (!request->Info()) continue;
        const auto launch = review->LaunchReviewFlow(*request->Info());
        Frame();
        EXPECT_EQ(launch->Error() ? ReviewErrorName(*launch->Error()) : "ok", c.Launch);
        const std::vector<std::string> errors = capture.Texts(LogLevel::Error);
        if (std::string(c.ErrorLine).empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.ErrorLine), std::string::npos) << errors[0];
            // The message must also name the file, so that its reader knows what to correct.
            EXPECT_NE(errors[0].find(LocalReviewSettings::FileName), std::string::npos) << errors[0];
        }
    }
}

TEST_F(LocalReview, WithoutADataFolderItAnswersAndWritesNothing) {
    WriteSettings(R"({"RequestError": "NetworkError"})");
    // The settings file still exists in Folder, but with no data path it is not consulted: the
    // request gets a ticket, not the scripted NetworkError.
    Application::SetPersistentDataPath("");
    const std::unique_ptr<IStoreReview> review = StoreReview::Create();
    const auto request = review->RequestReviewFlow();
    Frame();
    EXPECT_TRUE(request->Info());
    EXPECT_FALSE(std::filesystem::exists(Folder / LocalStoreReview::RecordFileName));
}
