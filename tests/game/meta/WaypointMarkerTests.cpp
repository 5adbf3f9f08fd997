// Waypoint markers on a small screen: a 1920x1080 main camera at the origin looking along +Z, a
// screen canvas with the screen manager, and marked objects whose 100-unit views are made by the
// marker system and placed each frame.
#include "game/GameTestSupport.h"
#include "engine/app/Application.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/waypoints/WaypointMarkerComponent.h"
#include "game/meta/waypoints/WaypointMarkerSystem.h"
#include "game/meta/waypoints/WaypointMarkerTags.h"
#include "game/meta/waypoints/WaypointMarkerView.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

using namespace engine;
using namespace game;

namespace {

// Fixture that drives the marker system by hand. Mark creates and registers an object, Run steps
// the scene and then the system, and ViewOf finds the view that was made, whose place and parts
// the tests then read.
class Markers : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Fixes the size that all expected pixel positions are worked out from.
        Screen::SetResolution(1920, 1080, false);
        BootEmpty();
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag(Camera::MainCameraTag);
        eye->AddComponent<Camera>();

        GameObject* canvasObject = GameObject::Create("Canvas");
        // Kept inactive while it is put together, so that the scale factor and the popup setting
        // are in place before the components wake.
        canvasObject->SetActive(false);
        Canvas* canvas = canvasObject->AddComponent<Canvas>();
        canvas->scaleFactor = ScaleFactor;
        canvasObject->AddComponent<UIMain>()->animatePopup = false;
        canvasObject->SetActive(true);

        // The template must exist before the first Mark, which hands it to the marked object as
        // its prefab.
        MakeViewTemplate();
        World = EcsWorld::Create();
        Systems = std::make_unique<EcsSystems>(World);
        Systems->Add<WaypointMarkerSystem>();
        Systems->Init();
    }
    void TearDown() override {
        // The systems were built on the world, so they are released before it.
        Systems.reset();
        World.reset();
        Screen::Reset();
        GameTest::TearDown();
    }

    // The view: a 100x100 rectangle with an arrow, a distance label and the two views.
    void MakeViewTemplate() {
        // Inert, since this tree serves only as the template that views are made from and should
        // not run in the scene itself.
        GameObject* root = GameObject::CreateInert("MarkerView");
        root->AddComponent<RectTransform>()->sizeDelta = {100.0f, 100.0f};
        auto child = [root](const std::string& name) {
            GameObject* o = GameObject::CreateInert(name);
            o->GetTransform()->SetParent(root->GetTransform(), false);
            return o;
        };
        WaypointMarkerView* view = root->AddComponent<WaypointMarkerView>();
        view->_rotateDummy = child("Arrow")->GetTransform();
        view->DistanceText = child("Distance")->AddComponent<Text>();
        view->VisibleView = child("Visible");
        view->InvisibleView = child("Invisible");
        ViewTemplate = view;
    }

    // A marked object at `position`; registration asks for its marker.
    int Mark(glm::vec3 position) {
        GameObject* object = GameObject::Create("Marked");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<WaypointMarkerComponent>()->_viewPrefab = ViewTemplate.Get();
        // Registered only once the position and the view prefab are set. The entity number is read
        // from the component afterwards, as registration is what provides it.
        EcsFactory::RegisterInEcs(object, *World);
        return object->GetComponent<WaypointMarkerComponent>()->EcsEntity();
    }
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The scene's frame comes first, so the system works with the transforms of the
            // current step.
            Frame();
            Systems->Run();
        }
    }
    // The view made for the marked entity, or null.
    WaypointMarkerView* ViewOf(int marked) {
        // A view has an entity of its own, whose WaypointMarkerHolder points back to the marked
        // one. The search therefore goes through the holders and compares the entity they name.
        for (int e : World->Filter<WaypointMarkerHolder>().End())
            if (World->GetPool<WaypointMarkerHolder>().Get(e).Entity.Id == marked)
                if (World->GetPool<RefComponent<WaypointMarkerView>>().Has(e))
                    return World->GetPool<RefComponent<WaypointMarkerView>>().Get(e).Value.Get();
        return nullptr;
    }
    // The centre of the view's rectangle in screen pixels.
    static glm::vec2 ScreenCentre(const WaypointMarkerView& view) {
        const auto corners = ui::ScreenCorners(*view.GetGameObject());
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        return (corners[0] + corners[2]) * 0.5f;
    }
    static float ArrowAngle(const WaypointMarkerView& view) {
        // Euler angles may come back a full turn away from the expected value, for example 270 for
        // -90, so tests pass them through Wrapped before comparing.
        return view._rotateDummy->LocalEulerAngles().z;
    }
    static bool Shows(const ObjRef<GameObject>& part) { return part->ActiveSelf(); }

    // Read by SetUp when the canvas is made, so a derived fixture has to change it before calling
    // the base SetUp.
    float ScaleFactor = 1.0f;
    ObjRef<WaypointMarkerView> ViewTemplate;
    std::shared_ptr<EcsWorld> World;
    std::unique_ptr<EcsSystems> Systems;
};

struct AheadCase {
    float Distance;
    const char* Label;
};

struct EdgeCase {
    const char* Name;
    glm::vec3 Point;
    glm::vec2 Pinned;   // expected centre in pixels
    float ArrowDegrees; // the arrow's turn about the screen's forward axis
};

// Normalises an angle to -180..180.
float Wrapped(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees <= -180.0f) degrees += 360.0f;
    // The result lies above -180 and up to 180: 270 becomes -90, and -180 itself comes out as 180.
    return degrees;
}

}  // namespace

TEST_F(Markers, APointStraightAheadHasItsVisibleViewOverItWithTheDistanceRoundedHalfToEven) {
    // 12.5 and 13.5 are both ties and go to the even neighbours 12 and 14. Rounding halves up
    // would give 13 for the first. 7.4 is the plain case.
    for (const AheadCase& c : {AheadCase{12.5f, "12"}, AheadCase{13.5f, "14"}, AheadCase{7.4f, "7"}}) {
        const int marked = Mark({0, 0, c.Distance});
        Run();
        // Markers from earlier cases are still in the world, so the view is looked up by its own
        // marked entity.
        WaypointMarkerView* view = ViewOf(marked);
        ASSERT_NE(view, nullptr) << c.Distance;
        EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
        EXPECT_EQ(view->GetTransform()->Parent(), UIMain::Instance()->WaypointMarkersHolder());
        const glm::vec2 centre = ScreenCentre(*view);
        // The middle of a 1920x1080 screen is (960, 540).
        EXPECT_NEAR(centre.x, 960.0f, 0.5f) << c.Distance;
        EXPECT_NEAR(centre.y, 540.0f, 0.5f) << c.Distance;
        EXPECT_EQ(view->DistanceText->text, c.Label) << c.Distance;
        EXPECT_TRUE(Shows(view->VisibleView));
        EXPECT_FALSE(Shows(view->InvisibleView));
    }
}

TEST_F(Markers, OffScreenPointsArePinnedToTheEdgeWithTheirInvisibleViewAndTheArrowTowardsThem) {
    // The centre stays half a view, 50 pixels, inside the edge: 1920 - 50 = 1870 and 1080 - 50 =
    // 1030. Screen y grows upwards, and the arrow's angle is 0 to the right and grows
    // counterclockwise.
    const EdgeCase cases[] = {
        {"right", {100, 0, 10}, {1870, 540}, 0.0f},
        {"left", {-100, 0, 10}, {50, 540}, 180.0f},
        {"above", {0, 100, 10}, {960, 1030}, 90.0f},
        {"below", {0, -100, 10}, {960, 50}, -90.0f},
    };
    for (const EdgeCase& c : cases) {
        const int marked = Mark(c.Point);
        Run();
        WaypointMarkerView* view = ViewOf(marked);
        ASSERT_NE(view, nullptr) << c.Name;
        const glm::vec2 centre = ScreenCentre(*view);
        EXPECT_NEAR(centre.x, c.Pinned.x, 0.5f) << c.Name;
        EXPECT_NEAR(centre.y, c.Pinned.y, 0.5f) << c.Name;
        // The difference is wrapped, not the angle alone, so 270 against -90 gives 360 and then 0.
        EXPECT_NEAR(Wrapped(ArrowAngle(*view) - c.ArrowDegrees), 0.0f, 0.5f) << c.Name;
        EXPECT_TRUE(Shows(view->InvisibleView)) << c.Name;
        EXPECT_FALSE(Shows(view->VisibleView)) << c.Name;
    }
}

TEST_F(Markers, APointBehindIsPinnedToAnEdgeOrCornerWithItsArrowTurned) {
    // A negative z is behind the camera, which looks along +Z.
    const int marked = Mark({3, 1, -10});
    Run();
    WaypointMarkerView* view = ViewOf(marked);
    ASSERT_NE(view, nullptr);
    const glm::vec2 c = ScreenCentre(*view);
    // Which edge is not prescribed: it is enough that one coordinate sits on one of the four
    // limits.
    const bool onEdge = std::abs(c.x - 50.0f) < 0.5f || std::abs(c.x - 1870.0f) < 0.5f ||
                        std::abs(c.y - 50.0f) < 0.5f || std::abs(c.y - 1030.0f) < 0.5f;
    EXPECT_TRUE(onEdge) << c.x << ", " << c.y;
    EXPECT_TRUE(Shows(view->InvisibleView));
    EXPECT_FALSE(Shows(view->VisibleView));
    // Rules out an arrow left at its unturned angle of 0.
    EXPECT_GT(std::abs(Wrapped(ArrowAngle(*view))), 1.0f);
}

TEST_F(Markers, AHundredPixelViewNeverComesNearerThanFiftyPixelsToTheSideEdges) {
    const int marked = Mark({0, 0, 10});
    // Sweeps the target from far left to far right, so the limit is checked for points over the
    // screen, off it and around the change between them. Steps of 0.5 are exact in floating point,
    // so 40 is reached.
    for (float x = -40.0f; x <= 40.0f; x += 0.5f) {
        // Moves the one marked object through the marker's target instead of creating a new marker
        // for each step.
        World->GetPool<WaypointMarker>().Get(marked).Target->SetPosition({x, 0, 10});
        Run();
        const glm::vec2 c = ScreenCentre(*ViewOf(marked));
        EXPECT_GE(c.x, 50.0f - 1e-3f) << x;
        EXPECT_LE(c.x, 1870.0f + 1e-3f) << x;
    }
}

TEST_F(Markers, HidingTheMarkerTakesItOffTheScreenUntilTheTagGoes) {
    const int marked = Mark({0, 0, 10});
    Run();
    WaypointMarkerView* view = ViewOf(marked);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetGameObject()->ActiveSelf());
    // The tag goes on the marked entity, not on the view's own.
    World->GetPool<HideWaypointMarkerView>().Add(marked);
    Run();
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    World->GetPool<HideWaypointMarkerView>().Del(marked);
    Run();
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    // The same pointer shows that hiding only switched the view off and did not destroy it.
    EXPECT_EQ(ViewOf(marked), view);  // made once, not again
}

TEST_F(Markers, DestroyingTheMarkedEntityTakesItsViewWithIt) {
    const int marked = Mark({0, 0, 10});
    Run();
    // An ObjRef reads as empty once its object is destroyed, so the check after the run can use it
    // where a raw pointer would dangle.
    ObjRef<WaypointMarkerView> view = ViewOf(marked);
    ASSERT_TRUE(view);
    std::unordered_set<int> destroyed;
    EcsFactory::Destroy(marked, *World, destroyed, true);
    Run();
    EXPECT_FALSE(view);
    // The set collects the destroyed entities: the marked one and the view's own.
    EXPECT_EQ(destroyed.size(), 2u);
}

class ScaledMarkers : public Markers {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which copies the value into the canvas.
        ScaleFactor = 2.0f;
        Markers::SetUp();
    }
};

TEST_F(ScaledMarkers, ViewsAreSizedAndPlacedInCanvasUnitsThroughTheScaleFactor) {
    const int ahead = Mark({0, 0, 10});
    const int left = Mark({-100, 0, 10});
    Run();
    // The middle of the screen is the same at each scale, so only an error in converting between
    // pixels and canvas units would move this view.
    const glm::vec2 a = ScreenCentre(*ViewOf(ahead));
    EXPECT_NEAR(a.x, 960.0f, 0.5f);
    EXPECT_NEAR(a.y, 540.0f, 0.5f);
    // 100 units are 200 pixels at scale 2: the centre stays 100 pixels from the edge.
    const glm::vec2 l = ScreenCentre(*ViewOf(left));
    EXPECT_NEAR(l.x, 100.0f, 0.5f);
    EXPECT_NEAR(l.y, 540.0f, 0.5f);
}
