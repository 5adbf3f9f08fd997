// Lifting map objects with tool 2: how long the trace must rest on one, and what is never lifted.
#include "game/world/placing/PlacingTestSupport.h"

#include <algorithm>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

struct Aiming {
    float Yaw;  ///< camera yaw; see Aim
    int Frames;
    bool Nothing = false;  ///< the ground is switched off: the trace hits nothing at all
};

struct PickupCase {
    const char* Name;
    std::vector<Aiming> Script;
    const char* Picked;  ///< the object lifted, or null
    int PickFrame;       ///< the frame (from 1) in which it was lifted
};

void PrintTo(const PickupCase& c, std::ostream* os) {
    *os << c.Name;
}

class PickupTiming : public PlacingMapTest, public ::testing::WithParamInterface<PickupCase> {};

// The trace has to rest on one free object for more than pickupTime (1.5 s: 96 frames after the
// first one): the 97th frame of resting is exactly 1.5 s and lifts nothing, the next frame lifts
// it. Another object starts the count again; a frame that hits nothing neither adds nor forgets;
// a frame on something that is not placeable forgets the candidate.
TEST_P(PickupTiming, LiftsTheObjectTheFrameAfterTheTraceRestedOnItForPickupTime) {
    const PickupCase& c = GetParam();
    Boot();
    PlayerObjectPlaceHelper* tool = Tool();
    GameObject* ground = GameObject::Find("Ground");
    Hold(2, true);
    int frame = 0, pickFrame = 0;
    for (const Aiming& a : c.Script) {
        Aim(a.Yaw);
        ground->SetActive(!a.Nothing);
        for (int i = 0; i < a.Frames; ++i) {
            Frame();
            ++frame;
            if (!pickFrame && tool->_mode == PlaceMode::place2) pickFrame = frame;
        }
    }
    EXPECT_EQ(pickFrame, c.PickFrame);
    if (!c.Picked) {
        EXPECT_EQ(tool->_objectForPlace.Get(), nullptr);
        EXPECT_EQ(tool->_mode, PlaceMode::pickup);
        EXPECT_EQ(Selects, 0);
        EXPECT_TRUE(LocalAnalytics::Events().empty());
        return;
    }
    ObjectPlaceHelper* picked = Placeable(c.Picked);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(tool->_objectForPlace.Get(), picked->GetGameObject());
    EXPECT_TRUE(Has<IsBusy>(*picked));
    const int placeLayer = PhysicsLayers::Current().NameToLayer("ObjectForPlace");
    EXPECT_EQ(picked->GetGameObject()->Layer(), placeLayer);
    EXPECT_EQ(picked->GetTransform()->GetChild(0)->GetGameObject()->Layer(), placeLayer);
    EXPECT_EQ(Selects, 1);
    ASSERT_EQ(ReportIds(), std::vector<std::string>{"Item map picked"});
    EXPECT_EQ(Property(LocalAnalytics::Events()[0], "item id"), "post");
    EXPECT_EQ(Property(LocalAnalytics::Events()[0], "title"), "Post");
}

INSTANTIATE_TEST_SUITE_P(
    Placing, PickupTiming,
    ::testing::Values(
        PickupCase{"exactly 1.5 s, then one frame more", {{0, 97}, {0, 1}}, "Post", 98},
        PickupCase{"exactly 1.5 s only", {{0, 97}, {180, 1}}, nullptr, 0},
        PickupCase{"another object restarts the count", {{0, 60}, {90, 98}}, "Other Post", 158},
        PickupCase{"a frame without a hit adds nothing", {{0, 50}, {180, 1, true}, {0, 48}}, "Post", 99},
        PickupCase{"a frame on the ground forgets the candidate", {{0, 50}, {180, 1}, {0, 97}}, nullptr, 0},
        PickupCase{"and the count starts again after it", {{0, 50}, {180, 1}, {0, 98}}, "Post", 149}),
    [](const ::testing::TestParamInfo<PickupCase>& info) { return "Case" + std::to_string(info.index); });

class PickupBusy : public PlacingMapTest, public ::testing::WithParamInterface<bool> {};

// An object a mechanism holds (IsBusy) is never highlighted nor lifted; a free one is highlighted
// in every frame the trace rests on it.
TEST_P(PickupBusy, ABusyObjectIsNeitherHighlightedNorLifted) {
    const bool busy = GetParam();
    Boot();
    ObjectPlaceHelper* post = Placeable("Post");
    ASSERT_TRUE(post && post->IsEcsInited);
    if (busy) World().GetPool<IsBusy>().Add(post->EcsEntity());
    Hold(2, true);
    Aim(0);
    Frame(97);
    EXPECT_EQ(std::count(Highlighted.begin(), Highlighted.end(), post->EcsEntity()), busy ? 0 : 97);
    Frame(3);
    EXPECT_EQ(Tool()->_objectForPlace.Get(), busy ? nullptr : post->GetGameObject());
    EXPECT_EQ(Tool()->_mode, busy ? PlaceMode::pickup : PlaceMode::place2);
    EXPECT_EQ(ReportIds().size(), busy ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Placing, PickupBusy, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Busy" : "Free";
                         });

}  // namespace
