// The shipped spider: its template carries the legs, the tentacle and the brain that the arena
// and the catalogue expect; in the loaded arena, alone with the player in battle, it walks to the
// player and strikes with its tentacle, at most once every 2 s (its SpiderAttack's cooldown).
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/ShippedScenes.h"
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"
#include "game/characters/ai/behaviours/SpiderAttackBehaviour.h"
#include "game/characters/ai/behaviours/WaitBehaviour.h"
#include "game/characters/health/Health.h"
#include "game/characters/spider/Spider.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/utils/PhysicsLayers.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/ObjectPlaceHelper.h"
#include "game/world/placing/ObjectPlacerComponent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace game;

namespace {

class ShippedSpider : public game::test::GameTest {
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

}  // namespace

// Eight feet and an attack tentacle with its top under the view's Spider, legs tapering to the
// tip; an enemy that pursues, strikes as a spider every 2 s and waits; placeable from the catalogue.
TEST_F(ShippedSpider, TheTemplateHoldsEightLegsATentacleAndASpidersBrain) {
    const ObjRef<GameObject> root = Content::LoadTemplate("Catalogue/Spider");
    ASSERT_TRUE(root);
    const UnitObject* unit = root->GetComponent<UnitObject>();
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->UnitView(), nullptr);
    Spider* spider = unit->UnitView()->GetComponentInChildren<Spider>(true);
    ASSERT_NE(spider, nullptr);
    const std::vector<Foot*> feet = spider->GetComponentsInChildren<Foot>(true);
    ASSERT_EQ(feet.size(), 8u);
    for (const Foot* foot : feet) {
        EXPECT_NE(foot->GetComponent<MeshFilter>(), nullptr);
        EXPECT_NE(foot->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_LT(foot->tubeRadiusCurve.Evaluate(1.0f), foot->tubeRadiusCurve.Evaluate(0.0f)) << "tapers";
    }
    const auto* tentacle = spider->GetComponentInChildren<AttackTentacle>(true);
    ASSERT_NE(tentacle, nullptr);
    EXPECT_TRUE(tentacle->top);
    const auto& behaviours = unit->UnitData().Behaviours;
    ASSERT_EQ(behaviours.size(), 3u);
    EXPECT_NE(dynamic_cast<const AI::Behaviours::PursuitEnemy*>(behaviours[0].get()), nullptr);
    const auto* attack = dynamic_cast<const AI::Behaviours::SpiderAttack*>(behaviours[1].get());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->Cooldown, 2.0f);
    EXPECT_NE(dynamic_cast<const AI::Behaviours::Wait*>(behaviours[2].get()), nullptr);
    EXPECT_EQ(root->GetComponent<Targetable>()->Side, BattleSide::Enemies);
    EXPECT_NE(root->GetComponent<ObjectPlacerComponent>(), nullptr);
    EXPECT_NE(root->GetComponent<ObjectPlaceHelper>(), nullptr);
    ASSERT_NE(root->GetComponent<ContentComponent>(), nullptr);
    EXPECT_EQ(root->GetComponent<ContentComponent>()->ContentId(), "Spider");
    bool listed = false;
    for (const auto& entry : Facade::AllContentComponents())
        listed |= entry && entry->ContentId() == "Spider";
    EXPECT_TRUE(listed) << "a catalogue entry";
}

// Alone with the player in battle, the arena's spider reaches the player and hurts them by its
// Damage stat, never twice within 2 s, and at least twice in eight seconds.
TEST_F(ShippedSpider, InTheArenaItHurtsThePlayerAtMostOnceEveryTwoSeconds) {
    LogCapture capture;
    Loop->Boot("Map_AIArena");
    Frame(2);
    UnitObject* spiderUnit = nullptr;
    for (UnitObject* unit : Object::FindObjectsOfType<UnitObject>()) {
        if (unit->GetGameObject()->Name() == "Spider")
            spiderUnit = unit;
        else
            Object::Destroy(unit->GetGameObject());
    }
    ASSERT_NE(spiderUnit, nullptr);
    Frame();
    GameObject* player = GameObject::Find("Player(Clone)");
    ASSERT_NE(player, nullptr);
    const Health* health = player->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    EcsWorld* world = spiderUnit->GetEcsWorld();
    ASSERT_NE(world, nullptr);
    world->GetPool<TryStartBattleMode>().Add(world->NewEntity());

    std::vector<int> hurtFrames;
    float hp = health->CurrentHp();
    for (int frame = 0; frame < 8 * 64; ++frame) {
        Frame();
        if (health->CurrentHp() < hp) {
            EXPECT_FLOAT_EQ(hp - health->CurrentHp(), 1.0f) << "the spider's Damage";
            hurtFrames.push_back(frame);
        }
        hp = health->CurrentHp();
    }
    ASSERT_GE(hurtFrames.size(), 2u);
    for (size_t i = 1; i < hurtFrames.size(); ++i) EXPECT_GE(hurtFrames[i] - hurtFrames[i - 1], 128);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{});
}
