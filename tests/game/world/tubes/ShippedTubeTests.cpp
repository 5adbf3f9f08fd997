// The shipped tube content: the tubes of the shipped rooms come in linked pairs with all four
// dolly cameras and both views, and every exit point looks away from every tube, so that a ride
// does not end in front of a tube and start again.
#include "game/GameTestSupport.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/world/tubes/TubePortal.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;

namespace {

class ShippedTubes : public game::test::ShippedContentTest {};

}  // namespace

TEST_F(ShippedTubes, TubesAreLinkedPairsWithCamerasViewsAndExitsThatFaceAway) {
    SceneManager::AddSource(std::make_shared<ContentSceneSource>());
    BootEmpty();
    for (const char* room : {"Room_Warehouse", "Room_TubeTest"}) {
        SCOPED_TRACE(room);
        SceneManager::LoadScene(room);
        Frame();
        std::vector<TubePortal*> tubes;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            for (TubePortal* tube : root->GetComponentsInChildren<TubePortal>(true)) tubes.push_back(tube);
        ASSERT_EQ(tubes.size(), 2u);
        for (TubePortal* tube : tubes) {
            const std::string name = tube->GetGameObject()->Name();
            ASSERT_TRUE(tube->linkedTube) << name;
            EXPECT_EQ(tube->linkedTube->linkedTube.Get(), tube) << name;
            EXPECT_TRUE(tube->inVC && tube->inTargetVC && tube->outVC && tube->outTargetVC) << name;
            for (auto* camera : {tube->inVC.Get(), tube->inTargetVC.Get(), tube->outVC.Get(), tube->outTargetVC.Get()})
                if (camera) {
                    EXPECT_TRUE(camera->Path) << name;
                }
            EXPECT_TRUE(tube->inGO && tube->outGO) << name;
            EXPECT_TRUE(tube->inGO->ActiveSelf()) << name;
            EXPECT_FALSE(tube->outGO->ActiveSelf()) << name;
            ASSERT_TRUE(tube->exitPoint) << name;
            const glm::vec3 from = tube->exitPoint->Position();
            const glm::vec3 facing = tube->exitPoint->Forward();
            for (const TubePortal* other : tubes) {
                const glm::vec3 to = other->GetTransform()->Position() - from;
                EXPECT_LT(glm::dot(glm::normalize(glm::vec3(to.x, 0, to.z)), facing), 0.0f)
                    << name << "'s exit faces " << other->GetGameObject()->Name();
            }
        }
    }
}
