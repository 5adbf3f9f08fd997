// The shipped AI arena walks on a navigation mesh: its unit templates carry a MoveAgent over a
// NavAgent (stepping before their rotator), and the loaded arena bakes a mesh on which a unit behind
// the cover wall must walk round it to reach the spawn.
#include "engine/content/Content.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSettings.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/characters/ai/MoveAgent.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace game;

namespace {

class ShippedArenaNavigation : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
    }
    void TearDown() override {
        GameTest::TearDown();
        Content::ClearCache();
        PhysicsLayers::Reset();
    }
};

TEST_F(ShippedArenaNavigation, UnitTemplatesWalkOnAMoveAgentThatStepsBeforeItsRotator) {
    for (const char* path : {"Units/Enemy", "Units/Ally"}) {
        SCOPED_TRACE(path);
        const ObjRef<GameObject> unit = Content::LoadTemplate(path);
        ASSERT_TRUE(unit);
        const UnitPhysics* physics = unit->GetComponent<UnitObject>()->UnitPhysics();
        ASSERT_NE(physics, nullptr);
        auto* agent = dynamic_cast<MoveAgent*>(physics->MoveAgent());
        ASSERT_NE(agent, nullptr);
        const GameObject* body = physics->GetGameObject();
        EXPECT_EQ(agent->GetGameObject(), body);
        for (const ObjRef<NavAgent>* role : {&agent->_seeker, &agent->_ai, &agent->_controller}) {
            ASSERT_NE(role->Get(), nullptr);
            EXPECT_EQ(role->Get()->GetGameObject(), body);
        }
        ASSERT_NE(agent->TransformRotator(), nullptr);
        const auto& components = body->Components();
        const auto at = [&](const Component* c) {
            return std::find(components.begin(), components.end(), c);
        };
        EXPECT_LT(at(agent), at(agent->TransformRotator()));
    }
}

TEST_F(ShippedArenaNavigation, TheArenaBakesAMeshItsUnitsStandOnAndTheCoverWallIsWalkedRound) {
    LogCapture capture;
    Loop->Boot("Map_AIArena");
    Frame(2);
    NavigationSettings* nav = NavigationSettings::Of(SceneManager::GetActiveScene());
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->Mesh(), nullptr);
    const auto units = Object::FindObjectsOfType<UnitObject>();
    ASSERT_FALSE(units.empty());
    // Every ground mover walks in the crowd (flyers and turrets move without it).
    const auto walkers = Object::FindObjectsOfType<NavAgent>();
    ASSERT_FALSE(walkers.empty());
    EXPECT_EQ(nav->Crowd()->ActiveCount(), static_cast<int>(walkers.size()));

    // From behind the wall (it spans x 2 to 8 at z = 6) to the spawn point.
    const GameObject* wall = GameObject::Find("Cover Wall");
    ASSERT_NE(wall, nullptr);
    const glm::vec3 behind{5.0f, 0.0f, 8.0f}, spawn{0.0f, 0.0f, 0.0f};
    const std::vector<glm::vec3> path = nav->Mesh()->FindPath(behind, spawn);
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(glm::distance(path.back(), spawn), 0.3f);
    EXPECT_GT(NavMesh::Length(path), glm::distance(behind, spawn) + 0.5f);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
    EXPECT_FALSE(capture.HasContaining(LogLevel::Warning, "NavAgent"));
}

}  // namespace
