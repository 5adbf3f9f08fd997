// A NavAgent walks its dynamic body over the mesh: paths, arrival, speed, lock, jumps and the
// faults of an agent or a goal off the mesh.
#include "NavTestSupport.h"

#include "engine/nav/NavCrowd.h"

namespace engine::test {
namespace {

// Steps walkers over a baked flat ground and compares where their bodies end up with what their
// agents were asked to do. The order of the set-up matters: the ground comes first, BakeNav builds
// the mesh from what the scene then holds, and a new walker gets at least one frame to start and
// join the crowd before it is given a goal. Where an agent must be seated anew, SeatCount is
// compared with an earlier reading and not with a fixed number.
class NavAgentTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        NavGround();
    }
    Rigidbody* BodyOf(NavAgent* agent) { return agent->GetComponent<Rigidbody>(); }
};

TEST_F(NavAgentTest, WalksToItsDestinationNeverFasterThanItsSpeedAndStops) {
    NavigationSettings* nav = BakeNav();
    NavAgent* agent = Walker("Walker", {-6.0f, 0.0f, 0.0f}, 3.0f);
    Frame();
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(agent->IsFollowingPath());
    float fastest = 0.0f;
    // The cap of 512 frames makes an agent that never arrives fail the check below instead of
    // looping forever.
    for (int frame = 0; frame < 64 * 8 && agent->IsFollowingPath(); ++frame) {
        Frame();
        // Keeps the highest speed of the whole walk, so a single frame above the limit is caught.
        fastest = std::max(fastest, HorizontalSpeed(BodyOf(agent)));
    }
    EXPECT_FALSE(agent->IsFollowingPath());
    EXPECT_LE(Horizontal(PositionOf(agent), {6.0f, 0.0f, 2.0f}), agent->EndReachedDistance + 1e-3f);
    EXPECT_LE(fastest, 3.0f + 1e-3f);
    // The lower bound keeps a crawling agent from passing: it must come near its speed of 3.
    EXPECT_GT(fastest, 2.5f);
    // Arrived, it stands: the body stops and stays, and the rest of the way is within reach.
    Frame(32);
    const glm::vec3 stood = PositionOf(agent);
    Frame(32);
    EXPECT_LT(Horizontal(PositionOf(agent), stood), 0.02f);
    EXPECT_LE(agent->RemainingDistance(), agent->EndReachedDistance + 0.05f);
    // Arriving does not take the agent out of the crowd.
    EXPECT_EQ(nav->Crowd()->ActiveCount(), 1);
}

TEST_F(NavAgentTest, TheVerticalVelocityIsLeftToPhysics) {
    BakeNav();
    // Starts 1 above the ground, so it has to fall and walk at once. An agent that wrote its own
    // vertical velocity over the body's would disturb the fall.
    NavAgent* agent = Walker("Walker", {0.0f, 1.0f, 0.0f});
    Frame();
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 0.0f}));
    Frame(64);
    // Dropped from 1 above the ground it fell and landed while it walked.
    EXPECT_NEAR(PositionOf(agent).y, 0.0f, 0.05f);
    EXPECT_GT(PositionOf(agent).x, 2.0f);
}

TEST_F(NavAgentTest, ALockedAgentIgnoresRequestsAndUnlockingSeatsItWithNoPath) {
    BakeNav();
    NavAgent* agent = Walker("Walker", {0.0f, 0.0f, 0.0f});
    Frame();
    agent->SetLocked(true);
    EXPECT_FALSE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    Frame(64);
    EXPECT_LT(Horizontal(PositionOf(agent), {0.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));

    // Read after locking, so that the difference of one belongs to the unlocking alone, which
    // seats the agent at once, without a frame.
    const int seats = agent->SeatCount();
    agent->SetLocked(false);
    EXPECT_EQ(agent->SeatCount(), seats + 1);
    // The goal refused while locked was not kept for later.
    EXPECT_FALSE(agent->IsFollowingPath());
    Frame(16);
    EXPECT_LT(Horizontal(PositionOf(agent), {0.0f, 0.0f, 0.0f}), 0.01f);
}

TEST_F(NavAgentTest, AJumpOfTheBodySeatsTheAgentWhereItLandedAndDropsThePath) {
    BakeNav();
    NavAgent* agent = Walker("Walker", {-5.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    // Gets the walker under way, so that there is a path to drop.
    Frame(16);
    const int seats = agent->SeatCount();
    // Moves the transform directly and not through Warp, so the agent has to notice the jump by
    // itself in the next frame.
    agent->GetTransform()->SetPosition({0.0f, 0.0f, 8.0f});
    Frame();
    EXPECT_EQ(agent->SeatCount(), seats + 1);
    EXPECT_FALSE(agent->IsFollowingPath());
    Frame(32);
    EXPECT_LT(Horizontal(PositionOf(agent), {0.0f, 0.0f, 8.0f}), 0.1f);
}

TEST_F(NavAgentTest, WarpPutsTheBodyThereNow) {
    BakeNav();
    NavAgent* agent = Walker("Walker", {-5.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 0.0f}));
    Frame(8);
    agent->Warp({3.0f, 0.0f, -3.0f});
    // Compared exactly and before any frame: Warp moves the body and drops the path within the
    // call.
    EXPECT_EQ(PositionOf(agent), glm::vec3(3.0f, 0.0f, -3.0f));
    EXPECT_FALSE(agent->IsFollowingPath());
    Frame(32);
    EXPECT_LT(Horizontal(PositionOf(agent), {3.0f, 0.0f, -3.0f}), 0.1f);
}

TEST_F(NavAgentTest, AGoalJustOffTheMeshIsTakenAtItsNearestPoint) {
    BakeNav();
    NavAgent* agent = Walker("Walker", {0.0f, 0.0f, 0.0f});
    Frame();
    // Past the ground's edge at x = 15 (and so past its eroded border) and a metre up.
    ASSERT_TRUE(agent->SetDestination({16.0f, 1.0f, 0.0f}));
    // Destination gives the point on the mesh, not the one asked for. The mesh stops short of the
    // edge at 15, so x must lie between 14 and 14.6.
    const glm::vec3 nearest = agent->Destination();
    EXPECT_GT(nearest.x, 15.0f - 1.0f);
    EXPECT_LT(nearest.x, 15.0f - 0.4f);
    EXPECT_NEAR(nearest.y, 0.0f, 0.2f);
    Frame(64 * 6);
    EXPECT_FALSE(agent->IsFollowingPath());
    EXPECT_LE(Horizontal(PositionOf(agent), nearest), agent->EndReachedDistance + 1e-3f);
}

TEST_F(NavAgentTest, AGoalOrAnAgentFarOffTheMeshLogsOncePerAgentAndStands) {
    BakeNav();
    LogCapture capture;
    NavAgent* agent = Walker("Walker", {0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_FALSE(agent->SetDestination({40.0f, 0.0f, 0.0f}));
    // A second refusal for the same agent must add no second warning.
    EXPECT_FALSE(agent->SetDestination({0.0f, 0.0f, 40.0f}));
    Frame(16);
    EXPECT_LT(Horizontal(PositionOf(agent), {0.0f, 0.0f, 0.0f}), 0.01f);

    NavAgent* stray = Walker("Stray", {40.0f, 0.0f, 0.0f});
    // The ground ends at x = 15, so at 40 nothing would hold the body up. Without gravity it stays
    // there.
    BodyOf(stray)->SetUseGravity(false);
    Frame(16);
    EXPECT_FALSE(stray->IsOnNavMesh());
    EXPECT_FALSE(stray->SetDestination({0.0f, 0.0f, 0.0f}));
    const std::vector<std::string> lines = capture.Texts(LogLevel::Warning);
    // Three refused requests but two lines, one for each agent, in the order in which they failed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("'Walker'"), std::string::npos);
    EXPECT_NE(lines[0].find("off the navigation mesh"), std::string::npos);
    EXPECT_NE(lines[1].find("'Stray'"), std::string::npos);
    EXPECT_NE(lines[1].find("off the navigation mesh"), std::string::npos);
}

TEST_F(NavAgentTest, AnAgentLeavesTheCrowdWhenItsObjectIsDeactivatedAndRejoinsWhenActive) {
    NavigationSettings* nav = BakeNav();
    NavAgent* agent = Walker("Walker", {0.0f, 0.0f, 0.0f});
    Frame(2);
    EXPECT_EQ(nav->Crowd()->ActiveCount(), 1);
    agent->GetGameObject()->SetActive(false);
    // Leaving takes effect within the call, while rejoining is checked only after a frame.
    EXPECT_EQ(nav->Crowd()->ActiveCount(), 0);
    agent->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(nav->Crowd()->ActiveCount(), 1);
    EXPECT_TRUE(agent->SetDestination({3.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace engine::test
