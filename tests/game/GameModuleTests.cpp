// The game's install points the engine's scene dump at the running scene's entity world: on the
// shipped sandbox map a dump read back finds the player's entity, its object's field values and
// where the in-game buttons take pointer hits.
#include "tests/game/ProgramRunSupport.h"
#include "engine/app/SceneDump.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UIInput.h"
#include "game/GameModule.h"
#include "game/GameSystems.h"
#include "game/GameTestSupport.h"
#include "game/characters/player/Player.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace game;
using nlohmann::json;

namespace {

class SandboxDump : public game::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameSystems();
        InstallSceneDumpWorld();
        SceneManager::ClearSources();
        Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
        LoadContentTables();
        Content::InstallScenes();
    }
    void TearDown() override {
        SetSceneDumpWorldProvider(nullptr);
        Input::Reset();
        UIInput::Reset();
        GameTest::TearDown();
        Content::ClearCache();
    }
};

const json* FindObject(const json& dump, const std::string& path) {
    for (const json& o : dump.at("objects"))
        if (o.at("path") == path) return &o;
    return nullptr;
}

// The fields of the named component in an object's or entity's dump entry, or null.
json FieldsOf(const json& entry, const std::string& component) {
    const json& names = entry.at("components");
    const auto it = std::find(names.begin(), names.end(), component);
    return it == names.end() ? json() : entry.at("fields").at(static_cast<size_t>(it - names.begin()));
}

const json* FindEntity(const json& dump, int id) {
    for (const json& e : dump.at("entities"))
        if (e.at("id") == id) return &e;
    return nullptr;
}

}  // namespace

TEST_F(SandboxDump, ThePlayersEntityItsFieldsAndTheButtonsHitsReadBack) {
    // Before a mode scene runs there is no scene world to show.
    ASSERT_EQ(Facade::SharedData, nullptr);
    EXPECT_EQ(json::parse(SceneDumpText()).at("entities"), json::array());
    Loop->Boot("Map_Sandbox");
    Frame(2);
    const auto players = Object::FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    const Player& player = *players[0];
    const std::string path = player.GetGameObject()->HierarchyPath();
    const json dump = json::parse(SceneDumpText());

    // The player's entity: found by the Unit that leads back to the player's object.
    const json* entity = nullptr;
    for (const json& e : dump.at("entities")) {
        const json unit = FieldsOf(e, "Unit");
        if (unit.is_object() && unit.at("Player") == json({{"$obj", path}, {"$comp", "Player"}})) entity = &e;
    }
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->at("id"), player.EcsEntity());
    EXPECT_EQ(entity->at("generation"), player.GetEcsWorld()->GetEntityGen(player.EcsEntity()));
    EXPECT_EQ(FieldsOf(*entity, "Unit").at("Transform"), json({{"$obj", path}}));
    EXPECT_EQ(FieldsOf(*entity, "ControlledByPlayer"), json::object());

    // The player's object: the body's mass as the body has it.
    const json* object = FindObject(dump, path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FieldsOf(*object, "Rigidbody").at("mass"), player._rigidbody->Mass());

    // A pointer at the middle of the run button's rectangle lands on it; just left of it, not.
    const std::string run = "Canvas/UI/UI_Ingame(Clone)/RunButton";
    ASSERT_NE(FindObject(dump, run), nullptr);
    const auto rect = FindObject(dump, run)->at("screenRect").get<std::array<float, 4>>();
    const GameObject* hit = UIInput::Raycast({rect[0] + rect[2] / 2, rect[1] + rect[3] / 2});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->HierarchyPath(), run);
    const GameObject* beside = UIInput::Raycast({rect[0] - 1, rect[1] + rect[3] / 2});
    EXPECT_TRUE(!beside || beside->HierarchyPath() != run);
}

// Entity components dump their values: where an entity leads back to, its links to other
// entities (with the generation they were made with, and whether that entity still lives), and
// the damage requests in flight.
TEST_F(SandboxDump, EntityReferencesLinksAndRequestsShowTheirValues) {
    Loop->Boot("Map_Sandbox");
    Frame(2);
    const auto players = Object::FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    const Player& player = *players[0];
    const std::string path = player.GetGameObject()->HierarchyPath();
    EcsWorld& world = *player.GetEcsWorld();
    const int playerEntity = player.EcsEntity();
    const int16_t playerGen = world.GetEntityGen(playerEntity);

    // A child of the player, and an orphan whose parent died and left its slot to another entity.
    const int child = world.NewEntity();
    world.GetPool<Timer>().Add(child).value = 2.5f;
    EcsFactory::SetParent(child, playerEntity, world);
    const int gone = world.NewEntity();
    world.GetPool<HasChild>().Add(gone);
    const int16_t goneGen = world.GetEntityGen(gone);
    const int orphan = world.NewEntity();
    EcsFactory::SetParent(orphan, gone, world);
    world.DelEntity(gone);
    ASSERT_EQ(world.NewEntity(), gone);
    world.GetPool<HasChild>().Add(gone);
    EcsFactory::CreateDamageComponent(playerEntity, world, 12.5f, DamageReason::Projectile);
    std::vector<int> requests;
    for (int e : world.Filter<DamageComponent>().End()) requests.push_back(e);
    ASSERT_EQ(requests.size(), 1u);
    const int request = requests[0];

    const json dump = json::parse(SceneDumpText());
    const json* entity = FindEntity(dump, playerEntity);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(FieldsOf(*entity, "RefComponent<Player>"),
              json({{"Value", {{"$obj", path}, {"$comp", "Player"}}}}));
    EXPECT_EQ(FieldsOf(*entity, "GameObjectComponent"), json({{"Value", {{"$obj", path}}}}));

    ASSERT_NE(FindEntity(dump, child), nullptr);
    EXPECT_EQ(FieldsOf(*FindEntity(dump, child), "Parent"),
              json({{"Entity", {{"id", playerEntity}, {"generation", playerGen}}}}));
    EXPECT_EQ(FieldsOf(*FindEntity(dump, child), "Timer"), json({{"value", 2.5}}));
    ASSERT_NE(FindEntity(dump, orphan), nullptr);
    EXPECT_EQ(FieldsOf(*FindEntity(dump, orphan), "Parent"),
              json({{"Entity", {{"id", gone}, {"generation", goneGen}, {"alive", false}}}}));
    ASSERT_NE(FindEntity(dump, gone), nullptr);
    EXPECT_NE(FindEntity(dump, gone)->at("generation"), goneGen);

    ASSERT_NE(FindEntity(dump, request), nullptr);
    EXPECT_EQ(FieldsOf(*FindEntity(dump, request), "DamageComponent"),
              json({{"To", {{"id", playerEntity}, {"generation", playerGen}}},
                    {"Value", 12.5},
                    {"Reason", "Projectile"}}));

    // Every component of the running map has declared fields or is a tag.
    for (const json& e : dump.at("entities"))
        for (size_t i = 0; i < e.at("components").size(); ++i)
            EXPECT_FALSE(e.at("fields").at(i).is_null()) << e.at("components").at(i);
}

// The program itself: the game's install sets the hook, so a headless run's dump holds the
// player's entity.
TEST(SandboxDumpProgram, AHeadlessRunDumpsTheModeScenesEntities) {
    if (!game::test::ProgramDir()) GTEST_SKIP() << "run through ctest to find the sandbox program";
    const game::test::ProgramResult run = game::test::RunProgram("dump-entities", {"Map_Sandbox", 10, ""});
    ASSERT_EQ(run.Status, 0);
    const json& dump = run.Dump;
    int players = 0;
    for (const json& e : dump.at("entities"))
        if (FieldsOf(e, "ControlledByPlayer") == json::object())
            players += FieldsOf(e, "Unit").at("Player").at("$obj") == "Player(Clone)";
    EXPECT_EQ(players, 1);
    std::filesystem::remove_all(run.Folder);
}
