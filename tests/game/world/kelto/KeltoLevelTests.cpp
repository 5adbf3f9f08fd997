// The shipped Kelto level played headless: its fighters need no battle mode, so their brains start
// in the first frame they are built and they walk up to the player over the navigation mesh; the
// player's bat strikes by itself when one is in reach; a fighter that dies leaves its ragdoll for a
// while; the player's death leaves a ragdoll that no camera turns to; the goal's marker stands over
// the goal straight ahead of the player.
#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/ragdoll/RagdollHolder.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/meta/waypoints/WaypointMarkerView.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// Runs the shipped scenes through the real game loop. Each test boots "Kelto", steps whole frames
// and then reads the scene. The lookups search the scene again on every call, so they show what
// exists now, while a raw pointer taken earlier dangles once its object is destroyed.
class ShippedKelto : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::test::UseShippedScenes();
    }
    void TearDown() override {
        GameTest::TearDown();
        // The content cache and the layer table are static and would outlive the fixture, so both
        // are dropped before the next test.
        Content::ClearCache();
        PhysicsLayers::Reset();
    }
    static std::vector<UnitObject*> Fighters() { return Object::FindObjectsOfType<UnitObject>(); }
    static Player* ThePlayer() { return Object::FindObjectOfType<Player>(); }
    // Both points are passed by value, so flattening them leaves the caller's alone. Height is
    // ignored: (3, 5, 0) and (0, 1, 4) are 5 apart.
    static float GroundDistance(glm::vec3 a, glm::vec3 b) {
        a.y = b.y = 0.0f;
        return glm::length(a - b);
    }
};

}  // namespace

TEST_F(ShippedKelto, FightersStartTheirBrainsInTheirFirstFrameWithoutBattleAndWalkUpToThePlayer) {
    // Set up before the boot, so errors logged while the level loads count in the last check too.
    LogCapture capture;
    Loop->Boot("Kelto");
    Frame();
    // Without an exact count, the loops over the fighters would pass on an empty level.
    ASSERT_EQ(Fighters().size(), 3u);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    std::map<std::string, float> nearest;
    // Fighters may die during the run below; these references then test false, where raw pointers
    // would dangle.
    std::vector<ObjRef<UnitObject>> fighters;
    for (UnitObject* unit : Fighters()) {
        SCOPED_TRACE(unit->Name());
        EcsWorld& world = *unit->GetEcsWorld();
        const int entity = unit->EcsEntity();
        ASSERT_TRUE(world.GetPool<ControlledByAIBrain>().Has(entity));
        // With neither the battle requirement nor battle mode on the entity, the brain's start
        // cannot be put down to a battle.
        EXPECT_FALSE(world.GetPool<AIBrainRequireBattle>().Has(entity));
        EXPECT_FALSE(world.GetPool<BattleMode>().Has(entity));
        const auto& brain = world.GetPool<ControlledByAIBrain>().Get(entity).Brain;
        ASSERT_NE(brain, nullptr);
        EXPECT_TRUE(brain->IsStart()) << "started in the frame the unit was built";
        // Keyed by name, so the fighters need distinct names or they would share one entry. The
        // distance is taken from the physics body, the same point the loop below follows.
        nearest[unit->Name()] =
            GroundDistance(unit->UnitPhysics()->GetTransform()->Position(), player->GetTransform()->Position());
        // Starting beyond 15 and ending under 4 means each fighter covered at least 11 on its own.
        EXPECT_GT(nearest[unit->Name()], 15.0f);
        fighters.emplace_back(unit);
    }
    // The closest each comes before the player's bat fells it.
    for (int i = 0; i < 8 * 64; ++i) {
        Frame();
        // A fighter that is gone, or has lost its body, is skipped and keeps the smallest distance
        // recorded so far.
        for (const ObjRef<UnitObject>& unit : fighters)
            if (unit && unit->UnitPhysics())
                nearest[unit->Name()] = std::min(
                    nearest[unit->Name()],
                    GroundDistance(unit->UnitPhysics()->GetTransform()->Position(), player->GetTransform()->Position()));
    }
    for (const auto& [name, distance] : nearest) EXPECT_LT(distance, 4.0f) << name << " came up to the player";
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(ShippedKelto, ThePlayersBatStrikesByItselfAFighterInReach) {
    Loop->Boot("Kelto");
    Frame(2);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    // One fighter is brought within the bat's reach, straight ahead of the player; the others stay away.
    UnitObject* fighter = Fighters().front();
    // With the others gone, the only fighter left to strike is the one whose health is watched.
    for (UnitObject* other : Fighters())
        if (other != fighter) Object::Destroy(other->GetGameObject());
    // The offset is in world axes and does not turn with the player: 1.2 along z and 1 below the
    // player's own position.
    fighter->UnitPhysics()->GetTransform()->SetPosition(player->GetTransform()->Position() +
                                                        glm::vec3(0.0f, -1.0f, 1.2f));
    const Health* health = fighter->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    // Damage is measured against this reading, so the test does not depend on how much health a
    // fighter has.
    const float full = health->CurrentHp();
    int struckAt = -1;
    // Stops at the first frame with lower health, so the difference checked below is that frame's
    // damage and not a sum over several strikes. If 64 frames pass without one, struckAt stays -1.
    for (int i = 0; i < 64 && struckAt < 0; ++i) {
        Frame();
        if (health->CurrentHp() < full) struckAt = i;
    }
    ASSERT_GE(struckAt, 0) << "no strike within a second";
    EXPECT_FLOAT_EQ(full - health->CurrentHp(), 10.0f) << "the bat's damage";
}

TEST_F(ShippedKelto, ADyingFighterLeavesARagdollThatGoesAfterThreeSeconds) {
    Loop->Boot("Kelto");
    Frame(2);
    UnitObject* fighter = Fighters().front();
    EcsWorld& world = *fighter->GetEcsWorld();
    // Root and view are tracked separately because they part at death: the root goes with the
    // unit, the view lives on as the ragdoll.
    const ObjRef<GameObject> root(fighter->GetGameObject());
    const ObjRef<GameObject> view(fighter->UnitView()->GetGameObject());
    // The damage is an ECS component, so it takes effect only as the following frames run.
    EcsFactory::CreateDamageComponent(fighter->EcsEntity(), world, 1000, DamageReason::Unit);
    Frame(2);
    EXPECT_FALSE(root);
    ASSERT_TRUE(view) << "the ragdoll stays";
    EXPECT_NE(view->GetComponent<RagdollHolder>(), nullptr);
    // Having no parent is what lets the view outlive the destroyed root.
    EXPECT_EQ(view->GetTransform()->Parent(), nullptr);
    Frame(3 * 64);
    EXPECT_FALSE(view) << "and goes after its three seconds";
}

TEST_F(ShippedKelto, ThePlayersDeathLeavesARagdollThatNoCameraTurnsTo) {
    Loop->Boot("Kelto");
    Frame(2);
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EcsFactory::CreateDamageComponent(player->EcsEntity(), *player->GetEcsWorld(), 1000, DamageReason::Unit);
    Frame(2);
    // Looked up afresh, since the pointer taken before the death may no longer be used.
    EXPECT_EQ(ThePlayer(), nullptr);
    EXPECT_NE(GameObject::Find("PlayerRagdoll(Clone)"), nullptr);
    for (const VirtualCamera* camera : Object::FindObjectsOfType<VirtualCamera>()) {
        SCOPED_TRACE(camera->GetGameObject()->HierarchyPath());
        // Priority 100 is the line this test draws between ordinary cameras and a death camera.
        EXPECT_LT(camera->Priority, 100) << "no death camera";
    }
}

TEST_F(ShippedKelto, TheGoalsMarkerStandsOverTheGoalStraightAheadWithItsDistance) {
    Loop->Boot("Kelto");
    Frame(4);
    const std::vector<WaypointMarkerView*> views = Object::FindObjectsOfType<WaypointMarkerView>();
    ASSERT_EQ(views.size(), 1u);
    const WaypointMarkerView& view = *views.front();
    // An unset reference fails here without being dereferenced; on the next line an unset one
    // counts as hidden.
    EXPECT_TRUE(view.VisibleView && view.VisibleView->ActiveInHierarchy());
    EXPECT_FALSE(view.InvisibleView && view.InvisibleView->ActiveInHierarchy());
    // The goal stands on the player's line of sight: its marker is at the screen's middle column.
    const Canvas* canvas = view.GetComponentInParent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Dividing by the scale factor turns pixels into canvas units: a width of 1920 at scale 2 puts
    // the middle at 480.
    const float middle = static_cast<float>(Screen::Width()) / (2.0f * canvas->ScaleFactor());
    EXPECT_NEAR(view.GetTransform()->Position().x, middle, 2.0f);
    ASSERT_TRUE(view.DistanceText);
    const GameObject* goal = GameObject::Find("Goal");
    ASSERT_NE(goal, nullptr);
    // Measured in full 3D, height included, to a point 2.2 above the goal's origin.
    const float distance = glm::length(goal->GetTransform()->Position() + glm::vec3(0, 2.2f, 0) -
                                       ThePlayer()->GetTransform()->Position());
    // Searching backwards from index 0 can only match at the start, so this is a prefix test that
    // lets a unit follow the number. Adding 0.5 before the cast rounds to nearest: 23.6 becomes
    // 24.
    EXPECT_EQ(view.DistanceText->text.rfind(std::to_string(static_cast<int>(distance + 0.5f)), 0), 0u)
        << view.DistanceText->text << " for " << distance;
}
