// Putting objects down: a catalogue copy from tool 1 and a lifted map object from tool 2, what a
// drop does to the object, and when the tool removes what it carries instead.
#include "game/world/placing/PlacingTestSupport.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/catalogue/ContentComponent.h"

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class PlacingDrop : public PlacingMapTest {
protected:
    // Lifts the Post with tool 2 (the trace rests on it for 98 frames) and keeps carrying it.
    ObjectPlaceHelper* LiftPost() {
        ObjectPlaceHelper* post = Placeable("Post");
        Aim(0);
        Hold(2, true);
        Frame(98);
        EXPECT_EQ(Tool()->_objectForPlace.Get(), post->GetGameObject());
        return post;
    }
    // A box on a layer the trace passes through but the free-place test sees: no point is free.
    void BlockEverything() {
        GameObject* blocker = GameObject::Create("Blocker");
        blocker->SetLayer(PhysicsLayers::Current().NameToLayer("Water"));
        blocker->AddComponent<BoxCollider>()->SetSize({50.0f, 50.0f, 50.0f});
    }
};

// A menu drop: the copy of the selected object joins the world with ObjectPlayerTouched, stands
// still on the ground at the trace's end with its own layers back, plays the place sound, counts
// a use of its id in this scene, marks the id's first use and reports "Item placed" from "menu".
TEST_F(PlacingDrop, AMenuDropRegistersTheCopyStopsItAndCountsAUse) {
    Boot();
    Aim(180);
    Hold(1, true);
    Frame(10);
    const auto carried = Copies();
    ASSERT_EQ(carried.size(), 1u);
    GameObject* copy = carried[0];
    EXPECT_EQ(Tool()->_mode, PlaceMode::place1);
    EXPECT_EQ(Selects, 1);
    EXPECT_FALSE(copy->GetComponent<ObjectPlaceHelper>()->IsEcsInited)
        << "a carried copy is not in the world yet";
    EXPECT_EQ(copy->Layer(), PhysicsLayers::Current().NameToLayer("ObjectForPlace"));
    EXPECT_TRUE(Tool()->meshRenderer->Enabled()) << "the ribbon shows while carrying";

    Hold(1, false);
    Frame();
    const ObjectPlaceHelper* helper = copy->GetComponent<ObjectPlaceHelper>();
    ASSERT_TRUE(helper->IsEcsInited);
    EXPECT_TRUE(World().IsEntityAlive(helper->EcsEntity()));
    EXPECT_TRUE(Has<ObjectPlayerTouched>(*helper));
    EXPECT_FALSE(Has<IsBusy>(*helper));
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(copy->Layer(), 0);
    EXPECT_EQ(copy->GetTransform()->GetChild(0)->GetGameObject()->Layer(), 0);
    const glm::vec3 traceEnd = Tool()->TracePoints().back();
    EXPECT_EQ(Sounds, std::vector<std::string>{"Place"});
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("box"), 1);
    EXPECT_TRUE(Facade::State().ContentsState.GetOrCreate("box").WasFirstUse);
    ASSERT_EQ(ReportIds(), std::vector<std::string>{"Item placed"});
    const auto& report = LocalAnalytics::Events()[0];
    const AnalyticsData expected = {{"item id", std::string("box")}, {"title", std::string("Box")},
                                    {"source", std::string("menu")}, {"tag 1", std::string("Props")},
                                    {"tag 2", std::string("Boxes")}, {"map id", std::string("Placing")}};
    EXPECT_EQ(report.Data, expected);
    EXPECT_EQ(Deselects, 1);
    EXPECT_EQ(Tool()->_mode, PlaceMode::none);
    EXPECT_EQ(Tool()->_objectForPlace.Get(), nullptr);
    EXPECT_FALSE(Tool()->meshRenderer->Enabled());
    // The trace meets the ground 4.37 m behind the camera; once settled the copy stands there.
    Frame(30);
    const glm::vec3 at = copy->GetTransform()->Position();
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, traceEnd.z, 0.01f);
    EXPECT_LT(at.z, -4.0f);
}

// Moving a map object: it stays the same entity, loses IsBusy, gains ObjectPlayerTouched and is
// reported from "map"; nothing is counted for the scene's ad locks.
TEST_F(PlacingDrop, AMovedMapObjectIsReportedFromTheMapAndNotCounted) {
    Boot();
    ObjectPlaceHelper* post = LiftPost();
    const int entity = post->EcsEntity();
    Aim(180);
    Frame(5);
    Hold(2, false);
    Frame();
    EXPECT_EQ(post->EcsEntity(), entity);
    EXPECT_TRUE(World().IsEntityAlive(entity));
    EXPECT_FALSE(Has<IsBusy>(*post));
    EXPECT_TRUE(Has<ObjectPlayerTouched>(*post));
    EXPECT_EQ(post->GetGameObject()->Layer(), 0);
    EXPECT_LT(post->GetTransform()->Position().z, -4.0f);
    ASSERT_EQ(ReportIds(), (std::vector<std::string>{"Item map picked", "Item placed"}));
    EXPECT_EQ(Property(LocalAnalytics::Events()[1], "source"), "map");
    EXPECT_EQ(Property(LocalAnalytics::Events()[1], "tag 2"), "Posts");
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Count(), 0u);
    EXPECT_FALSE(Facade::State().ContentsState.GetOrCreate("post").WasFirstUse);
    EXPECT_EQ(Sounds, std::vector<std::string>{"Place"});
    EXPECT_EQ((std::pair{Selects, Deselects}), (std::pair{1, 1}));
}

// Carrying with tool 1 (a copy of the selected object) or tool 2 (the lifted Post).
class PlacingDropByTool : public PlacingDrop, public ::testing::WithParamInterface<int> {
protected:
    GameObject* StartCarrying(int tool) {
        if (tool == 2) return LiftPost()->GetGameObject();
        Aim(180);
        Hold(1, true);
        Frame(4);
        const auto copies = Copies();
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? nullptr : copies[0];
    }
};

INSTANTIATE_TEST_SUITE_P(Placing, PlacingDropByTool, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "MenuCopy" : "MapObject";
                         });

// Where no point of the trace has room, the carried object is switched off; releasing the tool
// then removes it (a map object with its entity), reports nothing and counts nothing.
TEST_P(PlacingDropByTool, AnObjectWithoutRoomIsRemovedAtTheRelease) {
    const int tool = GetParam();
    {
        Boot();
        GameObject* carried = StartCarrying(tool);
        ASSERT_NE(carried, nullptr);
        const AEcsComponent* helper = carried->GetComponent<ObjectPlaceHelper>();
        const int entity = helper->IsEcsInited ? helper->EcsEntity() : -1;
        LocalAnalytics::Clear();
        BlockEverything();
        Frame();
        EXPECT_FALSE(carried->ActiveSelf());
        ObjRef<GameObject> handle(carried);
        Hold(tool, false);
        Frame();
        EXPECT_FALSE(handle) << "removed";
        EXPECT_TRUE(entity < 0 || !World().IsEntityAlive(entity));
        EXPECT_TRUE(LocalAnalytics::Events().empty());
        EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Count(), 0u);
        EXPECT_TRUE(Sounds.empty());
        EXPECT_EQ(Deselects, 1);
        EXPECT_EQ(Tool()->_mode, PlaceMode::none);
    }
}

struct AdLockCase {
    const char* Name;
    int PlacedBefore;
    bool UnlockedByAd = false;
    bool UnlockedByPoints = false;
    bool RewardedAdsDisabled = false;
    bool Placed;
};

void PrintTo(const AdLockCase& c, std::ostream* os) {
    *os << c.Name;
}

class PlacingAdLock : public PlacingDrop, public ::testing::WithParamInterface<AdLockCase> {};

// An entry locked on ads with two free placings: the first two menu placings of a scene go
// through, from the third on the copy is removed and nothing is counted, unless an ad unlocked it
// in this scene, its points unlocked it, or rewarded ads are off.
TEST_P(PlacingAdLock, TheThirdMenuPlacingOfAnAdLockedEntryIsRemoved) {
    const AdLockCase& c = GetParam();
    Boot();
    ObjectPlaceHelper* ball = nullptr;
    for (const auto& entry : Facade::AllContentComponents())
        if (entry->ContentId() == "adball") ball = entry->GetGameObject()->GetComponent<ObjectPlaceHelper>();
    ASSERT_NE(ball, nullptr);
    Sandbox().SetSelectedObject(ball);
    if (c.PlacedBefore) Sandbox().PlaceItemUseCountDictionary.Set("adball", c.PlacedBefore);
    if (c.UnlockedByAd) Sandbox().UnlockAdsItems.insert("adball");
    Facade::State().ContentsState.GetOrCreate("adball").IsUnlockedByPoints = c.UnlockedByPoints;
    Facade::State().GeneralState.IsRewardedAdsDisabled = c.RewardedAdsDisabled;
    Aim(180);
    Hold(1, true);
    Frame(3);
    ASSERT_EQ(Copies().size(), 1u);
    ObjRef<GameObject> copy(Copies()[0]);
    Hold(1, false);
    Frame();
    EXPECT_EQ(static_cast<bool>(copy), c.Placed);
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("adball"), c.PlacedBefore + (c.Placed ? 1 : 0));
    EXPECT_EQ(Facade::State().ContentsState.GetOrCreate("adball").WasFirstUse, c.Placed);
    EXPECT_EQ(ReportIds().size(), c.Placed ? 1u : 0u);
    EXPECT_EQ(Deselects, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Placing, PlacingAdLock,
    ::testing::Values(AdLockCase{"first placing", 0, false, false, false, true},
                      AdLockCase{"second placing", 1, false, false, false, true},
                      AdLockCase{"third placing", 2, false, false, false, false},
                      AdLockCase{"fourth placing", 3, false, false, false, false},
                      AdLockCase{"third, after an ad in this scene", 2, true, false, false, true},
                      AdLockCase{"third, unlocked by points", 2, false, true, false, true},
                      AdLockCase{"third, rewarded ads off", 2, false, false, true, true}),
    [](const ::testing::TestParamInfo<AdLockCase>& info) { return "Case" + std::to_string(info.index); });

// Delete while carrying removes the object (a map object with its entity) and the tool then does
// nothing, whichever tool joystick is held, until both are released.
TEST_P(PlacingDropByTool, DeleteRemovesTheCarriedObjectAndTheToolWaitsForBothJoysticksToBeReleased) {
    const int tool = GetParam();
    {
        Boot();
        GameObject* carried = StartCarrying(tool);
        ASSERT_NE(carried, nullptr);
        const AEcsComponent* helper = carried->GetComponent<ObjectPlaceHelper>();
        const int entity = helper->IsEcsInited ? helper->EcsEntity() : -1;
        ObjRef<GameObject> handle(carried);
        Input.isObjectDelete = true;
        Frame();
        EXPECT_FALSE(handle);
        EXPECT_TRUE(entity < 0 || !World().IsEntityAlive(entity));
        EXPECT_EQ(Deselects, 1);
        EXPECT_EQ(Tool()->_mode, PlaceMode::waitRelease);
        // Held on, the other one pressed too, then only the other one: still waiting.
        Frame(5);
        Hold(3 - tool, true);
        Frame(5);
        Hold(tool, false);
        Frame(5);
        EXPECT_EQ(Tool()->_mode, PlaceMode::waitRelease);
        EXPECT_TRUE(Copies().empty());
        Hold(3 - tool, false);
        Frame();
        EXPECT_EQ(Tool()->_mode, PlaceMode::none);
        // Free again: tool 1 makes a new copy at once.
        Hold(1, true);
        Frame();
        EXPECT_EQ(Copies().size(), 1u);
        EXPECT_EQ(Tool()->_mode, PlaceMode::place1);
        EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Count(), 0u);
        EXPECT_TRUE(Sounds.empty());
    }
}

// The turn buttons turn the placing direction at rotateSpeed (60 degrees per second), left first
// when both are held; the carried copy faces it, and the direction is kept for the next placing.
TEST_F(PlacingDrop, TheTurnButtonsTurnThePlacingDirection) {
    Boot();
    struct Step {
        bool Left, Right;
        int Frames;
        float Angle;  // after the step
    };
    const Step steps[] = {{true, false, 64, 60.0f},
                          {false, true, 16, 45.0f},
                          {true, true, 32, 75.0f},
                          {false, false, 10, 75.0f}};
    Aim(180);
    Hold(1, true);
    for (const Step& s : steps) {
        Input.isObjectRotateL = s.Left;
        Input.isObjectRotateR = s.Right;
        Frame(s.Frames);
        EXPECT_FLOAT_EQ(Tool()->objectDirAngle, s.Angle);
        ASSERT_EQ(Copies().size(), 1u);
        EXPECT_NEAR(Copies()[0]->GetTransform()->EulerAngles().y, s.Angle, 1e-3f);
    }
    Hold(1, false);
    Frame();
    Hold(1, true);
    Frame();
    EXPECT_FLOAT_EQ(Tool()->objectDirAngle, 75.0f);
}

}  // namespace
