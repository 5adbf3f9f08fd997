// The shipped AI arena: its unit templates (a UnitObject on the root, the physics part authored
// inactive and carrying the unit's Targetable), the map in the maps list, and the program itself run headless, where Q at frame 10
// puts the player and the units in battle and the near enemy picks a target while the far one
// does not; without Q nothing is in battle.
#include "tests/game/ProgramRunSupport.h"
#include "engine/content/Content.h"
#include "engine/scene/GameObject.h"
#include "game/GameModule.h"
#include "game/GameTestSupport.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

class ShippedUnits : public game::test::ShippedContentTest {};

// Runs the arena headless for 60 frames of 1/64 s (with the script when given) and returns the dump.
nlohmann::json RunArena(const std::string& name, const std::string& script) {
    return game::test::RunSceneDump("arena-" + name, "Map_AIArena", 60, script);
}

// The live entity whose GameObjectComponent names this object path, or null.
const nlohmann::json* EntityOf(const nlohmann::json& dump, const std::string& path) {
    for (const auto& entity : dump.at("entities")) {
        const auto& components = entity.at("components");
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i] == "GameObjectComponent" &&
                entity.at("fields")[i].at("Value").at("$obj") == path)
                return &entity;
    }
    return nullptr;
}

bool HasComponent(const nlohmann::json& entity, const std::string& name) {
    const auto& components = entity.at("components");
    return std::find(components.begin(), components.end(), name) != components.end();
}

const nlohmann::json& Field(const nlohmann::json& entity, const std::string& name) {
    const auto& components = entity.at("components");
    const size_t at = std::find(components.begin(), components.end(), name) - components.begin();
    return entity.at("fields").at(at);
}

}  // namespace

TEST_F(ShippedUnits, UnitTemplatesCarryAUnitObjectAtTheRootAndAnInactivePhysicsPart) {
    for (const char* path : {"Units/Enemy", "Units/Ally"}) {
        SCOPED_TRACE(path);
        const ObjRef<GameObject> unit = Content::LoadTemplate(path);
        ASSERT_TRUE(unit);
        const UnitObject* object = unit->GetComponent<UnitObject>();
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->UnitPhysics(), nullptr);
        EXPECT_FALSE(object->UnitPhysics()->GetGameObject()->ActiveSelf());
        EXPECT_NE(object->UnitPhysics()->Rigidbody(), nullptr);
        EXPECT_NE(object->UnitView(), nullptr);
        EXPECT_NE(object->UnitView()->_animator.Get(), nullptr);
        // Targeted where its body is, which is what moves.
        EXPECT_NE(object->UnitPhysics()->GetComponent<Targetable>(), nullptr);
        EXPECT_EQ(unit->GetComponent<Targetable>(), nullptr);
        EXPECT_FALSE(object->UnitData().AttackPrioritySides.empty());
    }
    const ObjRef<GameObject> dummy = Content::LoadTemplate("Units/TrainingDummy");
    ASSERT_TRUE(dummy);
    ASSERT_NE(dummy->GetComponent<Targetable>(), nullptr);
    EXPECT_EQ(dummy->GetComponent<Targetable>()->Side, BattleSide::Dummies);
    // The player is a target of its own side.
    const ObjRef<GameObject> player = Content::LoadTemplate("Characters/Player");
    ASSERT_TRUE(player);
    ASSERT_NE(player->GetComponent<Targetable>(), nullptr);
    EXPECT_EQ(player->GetComponent<Targetable>()->Side, BattleSide::Player);
}

TEST_F(ShippedUnits, TheArenaIsASandboxMapThatStartsOutOfBattle) {
    const MapsConfig* maps = AssetsManager::Settings().MapsConfig.Get();
    ASSERT_NE(maps, nullptr);
    const MapConfig* arena = maps->FindBySceneName("Map_AIArena");
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(arena->IsSandbox);
    EXPECT_FALSE(arena->BattleModeAtStart);
}

TEST(AIArena, QPutsThePlayerAndTheUnitsInBattleAndTheNearEnemyPicksATarget) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const nlohmann::json dump =
        RunArena("q", R"([{"frame": 10, "down": ["Q"]}, {"frame": 12, "up": ["Q"]}])");
    const nlohmann::json* player = EntityOf(dump, "Player(Clone)");
    const nlohmann::json* enemy = EntityOf(dump, "Enemy");
    const nlohmann::json* ally = EntityOf(dump, "Ally");
    const nlohmann::json* far = EntityOf(dump, "Far Enemy");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(ally, nullptr);
    ASSERT_NE(far, nullptr);
    for (const nlohmann::json* entity : {player, enemy, ally, far})
        EXPECT_TRUE(HasComponent(*entity, "BattleMode"));
    for (const nlohmann::json* unit : {enemy, ally, far}) {
        EXPECT_TRUE(HasComponent(*unit, "Unit"));
        EXPECT_TRUE(HasComponent(*unit, "ControlledByAIBrain"));
        EXPECT_TRUE(HasComponent(*unit, "RefComponent<Targetable>"));
    }
    // The near enemy, 6 units ahead, has the player; the far one, 30 away, has nobody.
    ASSERT_TRUE(HasComponent(*enemy, "AttackTarget"));
    EXPECT_EQ(Field(*enemy, "AttackTarget").at("PackedEntity").at("id"), player->at("id"));
    EXPECT_FALSE(HasComponent(*far, "AttackTarget"));
    // Nobody stands within 2 units of a target.
    EXPECT_FALSE(HasComponent(*enemy, "CanAttack"));
}

TEST(AIArena, WithoutQNothingIsInBattle) {
    if (!std::getenv("SANDBOX_TEST_BIN_DIR")) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const nlohmann::json dump = RunArena("calm", "");
    int units = 0;
    for (const auto& entity : dump.at("entities")) {
        EXPECT_FALSE(HasComponent(entity, "BattleMode")) << entity.at("id");
        EXPECT_FALSE(HasComponent(entity, "AttackTarget")) << entity.at("id");
        units += HasComponent(entity, "ControlledByAIBrain");
    }
    EXPECT_EQ(units, 10);  // the seven fighters and turrets, the spider, the training unit and the pet
}
