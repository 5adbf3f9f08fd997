// The shipped marker content: every interaction object and exit of the shipped rooms carries a
// marker whose view template has its arrow, distance label and both views.
#include "game/GameTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/meta/waypoints/WaypointMarkerComponent.h"
#include "game/meta/waypoints/WaypointMarkerView.h"
#include "game/world/hideandseek/HideAndSeekRoomExit.h"
#include "game/world/interaction/InteractionObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;

namespace {

// Runs against the shipped content instead of files written by the test, so a failure here points
// to the content as much as to the code.
class ShippedMarkers : public game::test::ShippedContentTest {};

}  // namespace

TEST_F(ShippedMarkers, TheMarkerViewTemplateHasItsArrowLabelAndViews) {
    // Capturing begins before the load, so errors raised while the template is read are caught
    // too.
    LogCapture log;
    ObjRef<GameObject> view = Content::LoadTemplate("UI/WaypointMarkerView");
    ASSERT_TRUE(view);
    const WaypointMarkerView* marker = view->GetComponent<WaypointMarkerView>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->_rotateDummy);
    EXPECT_TRUE(marker->DistanceText);
    EXPECT_TRUE(marker->VisibleView);
    EXPECT_TRUE(marker->InvisibleView);
    // The arrow needs a transform of its own: if it were the root, turning it would turn the label
    // and both views as well.
    EXPECT_NE(marker->_rotateDummy.Get(), view->GetTransform());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ShippedMarkers, EveryInteractionObjectAndExitOfTheShippedRoomsIsMarked) {
    // Lets LoadScene find the rooms by name in the content.
    SceneManager::AddSource(std::make_shared<ContentSceneSource>());
    BootEmpty();
    for (const char* room : {"Room_Hall", "Room_Cellar", "Room_Garden", "Room_Warehouse", "Room_Test"}) {
        SCOPED_TRACE(room);
        LogCapture log;
        SceneManager::LoadScene(room);
        Frame();
        Scene* scene = SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->Name(), room);
        int marked = 0;
        int targets = 0;
        for (GameObject* root : scene->GetRootGameObjects()) {
            // Inactive children are included, so objects that a room keeps switched off need
            // markers too. Walking the Component base class lets one pass catch both target types.
            for (Component* c : root->GetComponentsInChildren<Component>(true)) {
                if (!dynamic_cast<InteractionObject*>(c) && !dynamic_cast<HideAndSeekRoomExit*>(c)) continue;
                ++targets;
                const WaypointMarkerComponent* marker = c->GetComponent<WaypointMarkerComponent>();
                // The marker must sit on the target's own object and have its view prefab set; a
                // marker without one does not count.
                if (marker && marker->_viewPrefab) ++marked;
            }
        }
        // Without this a room with no targets would pass, as 0 equals 0.
        EXPECT_GT(targets, 0);
        EXPECT_EQ(marked, targets);
        // Only errors that mention "Waypoint" fail the test; others are left to other tests.
        for (const std::string& line : log.Texts(LogLevel::Error))
            EXPECT_EQ(line.find("Waypoint"), std::string::npos) << line;
    }
}
