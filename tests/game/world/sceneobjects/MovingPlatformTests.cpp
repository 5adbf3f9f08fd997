// Moving platforms: the route in a loop (or backwards), a pause of scaled time at each waypoint,
// one waypoint and none, and the riders of the rider volume carried by the platform's own step.
#include "../hazards/HazardTestSupport.h"
#include "engine/core/Log.h"
#include "game/world/sceneobjects/MovingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class MovingPlatforms : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Systems->Init();  // platforms run outside the entity pipeline: no systems
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        HazardTest::TearDown();
    }
    // A 4 x 0.2 x 4 m platform at `at` on the given waypoints, with a rider volume above its deck.
    MovingPlatform* Platform(glm::vec3 at, const std::vector<glm::vec3>& waypoints, bool reverse = false) {
        GameObject* object = Box("Platform", at, 1.0f, true, {4.0f, 0.2f, 4.0f});
        auto* platform = object->AddComponent<MovingPlatform>();
        std::vector<ObjRef<Transform>> route;
        for (glm::vec3 p : waypoints) {
            GameObject* point = GameObject::Create("Waypoint");
            point->GetTransform()->SetPosition(p);
            route.emplace_back(point->GetTransform());
        }
        platform->SetRoute(std::move(route), reverse);
        GameObject* riders = GameObject::Create("Riders");
        riders->GetTransform()->SetParent(object->GetTransform(), false);
        riders->GetTransform()->SetLocalPosition({0.0f, 0.6f, 0.0f});
        AddTrigger(riders, {4.0f, 1.0f, 4.0f});
        platform->SetTriggerArea(riders->AddComponent<TriggerArea>());
        return platform;
    }
    static glm::vec3 At(MovingPlatform* platform) { return platform->GetTransform()->Position(); }
};

}  // namespace

TEST_F(MovingPlatforms, VisitsTheRouteInALoopPausingAtEachWaypointForScaledTime) {
    struct Case {
        const char* Name;
        bool Reverse;
        float TimeScale;
        std::vector<int> Visits;
        int PauseFrames;  // 1 s of scaled time in 1/64 s frames (the wait looks once a frame: one more at most)
    };
    const Case cases[] = {
        {"forward", false, 1.0f, {0, 1, 2, 0, 1}, 64},
        {"reversed", true, 1.0f, {0, 2, 1, 0, 2}, 64},
        {"half speed", false, 0.5f, {0, 1, 2}, 128},
    };
    const std::vector<glm::vec3> waypoints = {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Time::SetTimeScale(c.TimeScale);
        MovingPlatform* platform = Platform(waypoints[0], waypoints, c.Reverse);
        std::vector<int> visits;
        std::vector<int> pauses;
        bool waiting = false;
        int pause = 0;
        for (int frame = 0; frame < 1200 && visits.size() < c.Visits.size(); ++frame) {
            Frame();
            if (platform->isWaiting && !waiting) {
                const glm::vec3 at = At(platform);
                int nearest = 0;
                for (size_t i = 0; i < waypoints.size(); ++i)
                    if (glm::distance(at, waypoints[i]) < glm::distance(at, waypoints[nearest]))
                        nearest = static_cast<int>(i);
                visits.push_back(nearest);
                pause = 0;
            }
            if (platform->isWaiting) ++pause;
            if (!platform->isWaiting && waiting) {
                pauses.push_back(pause);
                // The snap onto the point lands with the step after the one that reached it.
                EXPECT_LT(glm::distance(At(platform), waypoints[static_cast<size_t>(visits.back())]), 1e-4f)
                    << "it pauses on the waypoint itself";
            }
            waiting = platform->isWaiting;
        }
        EXPECT_EQ(visits, c.Visits);
        ASSERT_FALSE(pauses.empty());
        for (int p : pauses) {
            EXPECT_GE(p, c.PauseFrames);
            EXPECT_LE(p, c.PauseFrames + 1);
        }
        Object::DestroyImmediate(platform->GetGameObject());
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(MovingPlatforms, OneWaypointHoldsItThereAndNoneKeepsItStillWithOneWarning) {
    MovingPlatform* single = Platform({1, 0, 0}, {{0, 0, 0}});
    LogCapture capture;
    MovingPlatform* none = Platform({0, 0, 8}, {});
    int arrivals = 0;
    bool waiting = false;
    for (int frame = 0; frame < 3 * 64; ++frame) {
        Frame();
        if (single->isWaiting && !waiting) ++arrivals;
        waiting = single->isWaiting;
        if (frame > 10) {
            EXPECT_LT(glm::distance(At(single), glm::vec3(0.0f)), 1e-4f);
        }
    }
    EXPECT_GE(arrivals, 2) << "it pauses again at its only waypoint after each pause";
    EXPECT_EQ(At(none), glm::vec3(0, 0, 8));
    const auto warnings = capture.Texts(LogLevel::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& t) {
                                return t.find(MovingPlatform::NoWaypointsWarning) != std::string::npos;
                            }),
              1);
}

TEST_F(MovingPlatforms, RidersInTheVolumeMoveWithItOthersDoNot) {
    MovingPlatform* platform = Platform({0, 0, 0}, {{0, 0, 0}, {3, 0, 0}});
    platform->SetTiming(2.0f, 1.0f);
    GameObject* rider = Box("Rider", {0.0f, 0.4f, 0.0f}, 1.0f, false, glm::vec3(0.5f));
    // Two colliders inside: listed twice, carried once.
    GameObject* twin = Box("TwinRider", {1.2f, 0.4f, 1.2f}, 1.0f, false, glm::vec3(0.5f));
    GameObject* second = GameObject::Create("SecondCollider");
    second->GetTransform()->SetParent(twin->GetTransform(), false);
    second->GetTransform()->SetLocalPosition({0.0f, 0.0f, -0.5f});
    second->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.4f));
    GameObject* doomed = Box("Doomed", {-1.2f, 0.4f, -1.2f}, 1.0f, false, glm::vec3(0.5f));
    GameObject* beside = Box("Beside", {0.0f, 0.4f, 5.0f}, 1.0f, false, glm::vec3(0.5f));
    // Arrive at waypoint 0 (where it starts) and wait there with the riders counted in.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(platform->isWaiting);
    const auto& listed = platform->GetComponentInChildren<TriggerArea>()->RigidbodiesInTriggerArea;
    ASSERT_EQ(listed.size(), 4u);
    Object::DestroyImmediate(doomed);  // no exit is raised: its entry stays and is skipped
    const glm::vec3 startRider = rider->GetTransform()->Position();
    const glm::vec3 startTwin = twin->GetTransform()->Position();
    while (platform->isWaiting) Frame();
    const glm::vec3 startPlatform = At(platform);
    for (int i = 0; i < 32; ++i) Frame();
    const glm::vec3 moved = At(platform) - startPlatform;
    ASSERT_GT(moved.x, 0.5f);
    // A rider's move lands at the step after the platform's, so it trails by at most one step.
    const float step = 2.0f / 64;
    EXPECT_NEAR(rider->GetTransform()->Position().x - startRider.x, moved.x, step + 1e-4f);
    EXPECT_NEAR(twin->GetTransform()->Position().x - startTwin.x, moved.x, step + 1e-4f)
        << "a body listed twice is carried once, not twice as far";
    EXPECT_NEAR(beside->GetTransform()->Position().x, 0.0f, 1e-4f);
}
