// Helper functions over scene objects: activation, paths, parent searches, clearing children,
// sprites of textures and the per-frame progress routines.
#include "engine/scene/SceneTestSupport.h"
#include "game/frame/utils/Helper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::test;
using namespace game;

namespace {

// Runs the scene-side helpers on small object trees built anew in an empty scene for each test
// that uses the fixture. Recorder components attached through Rec append their lifecycle calls to
// the trace T, so a test acts, runs frames where an effect is delayed, and then compares T or the
// remaining tree with what it expects. The sprite test needs no scene and works on a stand-alone
// fake image. The progress tests start routines on a component and gather each callback value
// while they change the time scale. That scale is global, so the table-driven test sets it back
// after each case.
class HelperScene : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BootEmpty();
    }
    // The object is created first and then hung under the parent, so children keep the order of
    // the calls. The parent must not be null, as its transform is read at once.
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetParent(parent->GetTransform());
        return o;
    }
};

// Empty component types: the parent search tells them apart by type alone, and OtherMarker is
// never added to an object.
struct Marker : Component {};
struct OtherMarker : Component {};

}  // namespace

// T is not cleared between the steps, so each comparison covers the whole history. The second
// deactivation must therefore add no second OnDisable line.
TEST_F(HelperScene, SafeSetActiveChangesOnlyADifferentFlagOfAnExistingObject) {
    GameObject* o = GameObject::Create("o");
    Rec(o, "o");
    Helper::SafeSetActive(nullptr, false);  // nothing to do, nothing breaks
    Helper::SafeSetActive(o, true);         // already active: no enable step again
    EXPECT_TRUE(TraceIs(T, {"o.Awake", "o.OnEnable"}));
    Helper::SafeSetActive(o, false);
    Helper::SafeSetActive(o, false);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_TRUE(TraceIs(T, {"o.Awake", "o.OnEnable", "o.OnDisable"}));
}

TEST_F(HelperScene, PathInSceneHasASlashBeforeEveryName) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = Child(root, "Child");
    GameObject* leaf = Child(child, "Leaf");
    EXPECT_EQ(Helper::GetPathInScene(leaf), "/Root/Child/Leaf");
    EXPECT_EQ(Helper::GetPathInScene(root), "/Root");
    EXPECT_EQ(Helper::GetPathInScene(nullptr), "");
}

// Markers are added from the root downwards, so each new one is nearer to the leaf and must hide
// the one found before. The last of them sits on the leaf itself, which shows that the search
// begins with the given object and not with its parent.
TEST_F(HelperScene, ComponentInParentRecursiveFindsTheNearestOneActiveOrNot) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = Child(root, "Child");
    GameObject* leaf = Child(child, "Leaf");
    Marker* onRoot = root->AddComponent<Marker>();
    EXPECT_EQ(Helper::GetComponentInParentRecursive<Marker>(leaf), onRoot);
    Marker* onChild = child->AddComponent<Marker>();
    EXPECT_EQ(Helper::GetComponentInParentRecursive<Marker>(leaf), onChild);
    Marker* onLeaf = leaf->AddComponent<Marker>();
    EXPECT_EQ(Helper::GetComponentInParentRecursive<Marker>(leaf), onLeaf);
    // Inactive objects on the way are still searched.
    leaf->SetActive(false);
    child->SetActive(false);
    EXPECT_EQ(Helper::GetComponentInParentRecursive<Marker>(leaf), onLeaf);
    // No object carries this type, so the search climbs through the inactive leaf and child,
    // passes the root and ends with null.
    EXPECT_EQ(Helper::GetComponentInParentRecursive<OtherMarker>(leaf), nullptr);
    EXPECT_EQ(Helper::GetComponentInParentRecursive<Marker>(nullptr), nullptr);
}

// RemainItem is the number of children kept from the front of the list. With 1, c and b go and a
// stays. With 5, more than the three present, nothing goes, and -1 acts like 0.
TEST_F(HelperScene, ClearDetachesAndDestroysChildrenLastToFirst) {
    struct Case {
        int RemainItem;
        std::vector<std::string> Left;
        Trace Destroyed;
    };
    const std::vector<Case> cases{
        {0, {}, {"c.OnDestroy", "b.OnDestroy", "a.OnDestroy"}},
        {1, {"a"}, {"c.OnDestroy", "b.OnDestroy"}},
        {3, {"a", "b", "c"}, {}},
        {5, {"a", "b", "c"}, {}},
        {-1, {}, {"c.OnDestroy", "b.OnDestroy", "a.OnDestroy"}},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        // These handles are taken before Clear because the detached children can no longer be
        // reached through the parent, yet their state still has to be checked.
        std::vector<ObjRef<GameObject>> children;
        for (const char* name : {"a", "b", "c"}) {
            GameObject* child = Child(parent, name);
            Rec(child, name);
            children.emplace_back(child);
        }
        // Drops the lines recorded while this case was set up and by the cases before it, so the
        // later comparison sees just what Clear and the following frame caused.
        T.clear();
        EXPECT_EQ(Helper::Clear(parent->GetTransform(), c.RemainItem), parent->GetTransform());
        std::vector<std::string> left;
        for (Transform* t : parent->GetTransform()->Children()) left.push_back(t->GetGameObject()->Name());
        EXPECT_EQ(left, c.Left) << c.RemainItem;
        // Detached at once, destroyed at the end of the frame.
        for (auto& child : children)
            if (child && child->GetTransform()->Parent() == nullptr) {
                // Only detached children get here; those Clear kept still have their parent and
                // are skipped.
                EXPECT_TRUE(child->IsDestroyPending());
            }
        Frame();
        // Other lifecycle lines may stand between the destroy lines, so they are filtered out and
        // the order of destruction alone is compared.
        Trace destroyed;
        for (const std::string& line : T)
            if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
        EXPECT_TRUE(TraceIs(destroyed, c.Destroyed)) << c.RemainItem;
        Object::DestroyImmediate(parent);
    }
    // The transform is handed back as it came, so a null one gives null and not an error.
    EXPECT_EQ(Helper::Clear(nullptr, 0), nullptr);
}

// The helper is a template over the image type, so a plain struct with a SetSprite method can take
// the place of a real image.
TEST(HelperSprites, SetTextureShowsOneCachedSpritePerTexture) {
    struct FakeImage {
        // Keeps the address and not a copy, because the test compares sprites by identity. This
        // relies on the helper passing a sprite that outlives the call.
        void SetSprite(const Sprite& sprite) {
            Shown = &sprite;
            ++Calls;
        }
        const Sprite* Shown = nullptr;
        int Calls = 0;
    };
    FakeImage image, other;
    const Texture sky{"Images/Sky.png"};
    Helper::SetTexture(&image, sky);
    ASSERT_NE(image.Shown, nullptr);
    EXPECT_EQ(image.Shown->path, "Images/Sky.png");
    EXPECT_FALSE(image.Shown->rect.has_value());  // the whole texture
    // A second Texture value with the same path must lead to the same sprite, so the cache goes by
    // path and not by the Texture object.
    Helper::SetTexture(&other, Texture{"Images/Sky.png"});
    EXPECT_EQ(other.Shown, image.Shown);  // the same sprite object, made once
    Helper::SetTexture(&other, Texture{"Images/Sea.png"});
    EXPECT_NE(other.Shown, image.Shown);
    EXPECT_EQ(other.Shown->path, "Images/Sea.png");

    // No texture: the image keeps what it shows.
    Helper::SetTexture(&image, Texture{});
    // The count is still 1 from the first call: an empty texture does not reach SetSprite at all.
    EXPECT_EQ(image.Calls, 1);
    // The cast gives the template an image type to deduce, which a bare nullptr could not.
    Helper::SetTexture(static_cast<FakeImage*>(nullptr), sky);
}

// ---- progress routines ----

namespace {

// One run of a progress routine. Expected starts with the call made in the starting frame, so a
// routine that never ends gives Frames + 1 values: the stopped, scaled case runs 5 frames and
// expects 6 zeros.
struct ProgressCase {
    const char* Name;
    float Duration;
    float TimeScale;
    bool Realtime;
    int Frames;                   // frames run after the one that starts the routine
    std::vector<float> Expected;  // every callback value, in order
};

}  // namespace

// Each step adds frame time divided by duration. At half speed a duration of 2 frames gives 0.5 /
// 2 = 0.25 a frame when scaled, but 1 / 2 = 0.5 when unscaled. A last step that would pass the end
// is reported as exactly 1, and a duration of zero or less gives a single call with 1.
TEST_F(HelperScene, ProgressRoutinesCallOncePerFrameFromZeroToExactlyOne) {
    constexpr float f = kFrame;
    const std::vector<ProgressCase> cases{
        {"four frames", 4 * f, 1.0f, false, 6, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"four frames unscaled", 4 * f, 1.0f, true, 6, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"half speed", 2 * f, 0.5f, false, 6, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"half speed unscaled", 2 * f, 0.5f, true, 6, {0.0f, 0.5f, 1.0f}},
        {"not a whole number of frames",
         0.05f,
         1.0f,
         false,
         6,
         {0.0f, f / 0.05f, 2 * f / 0.05f, 3 * f / 0.05f, 1.0f}},
        {"zero duration", 0.0f, 1.0f, false, 3, {1.0f}},
        {"negative duration", -1.0f, 1.0f, true, 3, {1.0f}},
        {"time stopped, scaled", 2 * f, 0.0f, false, 5, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {"time stopped, unscaled", 2 * f, 0.0f, true, 5, {0.0f, 0.5f, 1.0f}},
    };
    for (const ProgressCase& c : cases) {
        Time::SetTimeScale(c.TimeScale);
        Frame();  // the frame before has the case's scaled time
        std::vector<std::pair<int64_t, float>> calls;
        GameObject* o = GameObject::Create("runner");
        Recorder* rec = Rec(o, "runner");
        bool started = false;
        // Started from an update, as game code does: the first call happens at once.
        rec->OnUpdateDo = [&](Recorder& self) {
            // The update hook runs every frame, so without this flag each frame would start
            // another routine.
            if (started) return;
            started = true;
            auto record = [&calls](float p) { calls.emplace_back(Time::FrameCount(), p); };
            self.StartRoutine(c.Realtime ? Helper::CrtRT(c.Duration, record)
                                         : Helper::Crt(c.Duration, record));
            // A failed ASSERT leaves just this callback, not the test; the checks after the frames
            // still run.
            ASSERT_EQ(calls.size(), 1u) << c.Name;
        };
        Frame();
        // The counter still holds the number of the frame just run, the one in which the first
        // call came.
        const int64_t first = Time::FrameCount();
        Frame(c.Frames);
        // Most cases run more frames than they need, so an equal count also proves that the calls
        // stop once 1 has been reported.
        ASSERT_EQ(calls.size(), c.Expected.size()) << c.Name;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_FLOAT_EQ(calls[i].second, c.Expected[i]) << c.Name << " call " << i;
            // Call i must fall exactly i frames after the first, which rules out skipped frames
            // and two calls in one frame.
            EXPECT_EQ(calls[i].first, first + static_cast<int64_t>(i)) << c.Name << " call " << i;
        }
        // With scaled time stopped the routine never finishes, and its callback refers to calls,
        // so the runner has to go before calls leaves its scope.
        Object::DestroyImmediate(o);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(HelperScene, ScaledProgressResumesWhenTimeRunsAgain) {
    std::vector<float> calls;
    GameObject* o = GameObject::Create("runner");
    Component* owner = o->AddComponent<Idle>();
    Frame();
    Time::SetTimeScale(0.0f);
    // Runs one frame at scale zero before the start, so the routine meets stopped time from its
    // first step.
    Frame();
    owner->StartRoutine(Helper::Crt(2 * kFrame, [&](float p) { calls.push_back(p); }));
    Frame(3);
    // One call at the start and one for each of the three frames, all without progress.
    EXPECT_EQ(calls, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    Time::SetTimeScale(1.0f);
    Frame(4);
    // The first frame after time runs again still reports 0, then come 0.5 and 1. The fourth frame
    // adds no call, as the routine has ended.
    EXPECT_EQ(calls, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f}));
}
