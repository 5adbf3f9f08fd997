// The player's pets in a sandbox scene: once, in the first frame with a player, every catalogue
// entry whose object carries a Pet is put on the first surface below a point 10 above the player
// and 10 away from it; a pet whose every try falls over a gap is left out while the others come;
// with no ground within reach none comes; the scene remembers that it spawned its pets even then,
// so a player who dies and comes back finds no new ones. A unit asked for by SpawnUnitData is
// made from its template at the given pose, as a unit of its own.
#include "../../world/ModeTestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/Math.h"
#include "game/characters/damage/DamageComponents.h"
#include "game/characters/player/Player.h"
#include "game/characters/playerspawn/PlayerFactory.h"
#include "game/characters/units/Pet.h"
#include "game/characters/units/Unit.h"
#include "game/characters/unitspawn/SpawnPetsSystem.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/characters/unitspawn/UnitSpawnComponents.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

constexpr const char* kPetMap = "PetMap";

class PetSpawn : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [
            {"$type": "MapConfig", "SceneName": "PetMap", "Title": "Pets", "IsSandbox": true}]})");
        WriteUnit("Dog", true);
        WriteUnit("Cat", true);
        WriteUnit("Wolf", false);
        Write("Catalogue/Crate.json", R"({"name": "Crate", "components": [{"$type": "ContentComponent",
            "_contentData": {"$type": "ObjectPlaceContentData", "Id": "crate", "RarityType": "Common"}}]})");
        WriteSettings(10, 10, {"Crate", "Dog", "Wolf", "Cat"});
        // The player stands at (0, 1, 0); the test lays the ground.
        Source->Add(kPetMap, [this](Scene& s) {
            SandboxGame* game = AddModeEntry<SandboxGame, SandboxSceneData>(s);
            GameObject* spawn = GameObject::Create("spawnPoint", &s);
            spawn->GetTransform()->SetPosition({0, 1, 0});
            game->_sceneData->SpawnPlayerPoint = spawn->GetTransform();
            if (Ground) Ground(s);
        });
    }
    // A catalogue unit template "Catalogue/<name>" (a Pet when `pet`).
    void WriteUnit(const std::string& name, bool pet) {
        Write("Catalogue/" + name + ".json", R"({"name": ")" + name + R"(", "components": [
            {"$type": "UnitObject", "requireBattleMode": false,
             "_unitPhysics": {"$obj": "physics", "$comp": "UnitPhysics"}, "_unitView": {"$obj": "view", "$comp": "UnitView"}},
            {"$type": "ContentComponent", "_contentData": {"$type": "ObjectPlaceContentData", "Id": ")" +
                                                 name + R"(", "RarityType": "Common"}},
            {"$type": "Targetable", "Side": "Player"}, {"$type": "Health", "_maxHp": 5})" +
                                                 (pet ? R"(, {"$type": "Pet"})" : "") + R"(],
          "children": [
            {"id": "physics", "name": "Physics", "active": false, "components": [{"$type": "UnitPhysics"}]},
            {"id": "view", "name": "View", "components": [{"$type": "UnitView"}]}]})");
    }
    void WriteSettings(float radius, float attempts, const std::vector<std::string>& catalogue) {
        std::string entries;
        for (const std::string& name : catalogue)
            entries += (entries.empty() ? "" : ", ") +
                       (R"({"$template": "Catalogue/)" + name + R"(", "$comp": "ContentComponent"})");
        Write("Contents.json", R"({"$type": "ContentsConfig", "AllObjects": [)" + entries + "]}");
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "PlayerConfig": {"$asset": "PlayerConfig"}, "ContentsConfig": {"$asset": "Contents"},
            "PetSpawnConfig": {"$type": "PetSpawnConfig", "SpawnPetFromPlayerRadius": )" +
                                       std::to_string(radius) + R"(, "FindSpawnPetPositionAttempt": )" +
                                       std::to_string(attempts) + "}}");
        Content::ClearCache();
        AssetsManager::Reset();
    }
    // A static box whose top face is at `top`, spanning x and z from `min` to `max`.
    static void Slab(Scene& s, float top, glm::vec2 min, glm::vec2 max) {
        GameObject* slab = GameObject::Create("Ground", &s);
        const glm::vec2 mid = (min + max) * 0.5f;
        slab->GetTransform()->SetPosition({mid.x, top - 0.5f, mid.y});
        slab->AddComponent<BoxCollider>()->SetSize({max.x - min.x, 1.0f, max.y - min.y});
    }
    void Start() {
        Boot<SandboxGame>(kPetMap);
        Frame();
    }
    SandboxSharedData& Shared() { return *dynamic_cast<SandboxSharedData*>(Facade::SharedData.get()); }
    // The pets in the scene by their template's name.
    std::map<std::string, GameObject*> Pets() {
        std::map<std::string, GameObject*> out;
        for (Pet* pet : Object::FindObjectsOfType<Pet>()) {
            std::string name = pet->GetGameObject()->Name();
            const size_t clone = name.find("(Clone)");
            out[name.substr(0, clone)] = pet->GetGameObject();
        }
        return out;
    }
    int Units() { return static_cast<int>(Object::FindObjectsOfType<UnitObject>().size()); }

    std::function<void(Scene&)> Ground;
};

// The horizontal distance from the player's spawn point.
float Away(const GameObject* object) {
    const glm::vec3 p = object->GetTransform()->Position();
    return std::sqrt(p.x * p.x + p.z * p.z);
}

}  // namespace

TEST_F(PetSpawn, OnAWideFloorEveryPetLandsTenAwayOnTheFloorInCatalogueOrder) {
    Ground = [](Scene& s) { Slab(s, 0.0f, {-100, -100}, {100, 100}); };
    Start();
    EXPECT_TRUE(Shared().WasSpawnPets);
    const auto pets = Pets();
    ASSERT_EQ(pets.size(), 2u);  // the wolf carries no Pet, the crate is no unit
    for (const auto& [name, pet] : pets) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(Away(pet), 10.0f, 1e-4f);
        EXPECT_NEAR(pet->GetTransform()->Position().y, 0.0f, 1e-4f);
        EXPECT_EQ(pet->GetTransform()->Rotation(), Quat::Identity());
    }
    Frame();  // they start and build themselves as units
    for (const auto& [name, pet] : pets) EXPECT_TRUE(pet->GetComponent<UnitObject>()->IsEcsInited) << name;
    Frame(10);
    EXPECT_EQ(Pets().size(), 2u);
}

TEST_F(PetSpawn, ThePetsLandOnTheFirstSurfaceWithinFortyBelowThePlayer) {
    struct Case {
        float Top;
        bool Lands;
    };
    for (const Case c : {Case{6.0f, true}, Case{-38.5f, true}, Case{-39.5f, false}}) {
        SCOPED_TRACE(c.Top);
        Ground = [c](Scene& s) {
            Slab(s, c.Top, {-100, -100}, {100, 100});
            Slab(s, c.Top - 2.0f, {-100, -100}, {100, 100});  // never the one below
        };
        Start();
        EXPECT_TRUE(Shared().WasSpawnPets);
        const auto pets = Pets();
        EXPECT_EQ(pets.size(), c.Lands ? 2u : 0u);
        for (const auto& [name, pet] : pets)
            EXPECT_NEAR(pet->GetTransform()->Position().y, c.Top, 1e-4f) << name;
    }
}

TEST_F(PetSpawn, APetWhoseTriesAllFallOverTheGapIsLeftOutAndTheOthersCome) {
    // Ground only where z >= 0.5: a try lands when 10 cos(angle) >= 0.5. Two tries per pet.
    WriteUnit("Wolf", true);
    WriteSettings(10, 2, {"Dog", "Cat", "Wolf"});
    Ground = [](Scene& s) { Slab(s, 0.0f, {-100, 0.5f}, {100, 100}); };
    // Each pet's tries use the next draws; a seed is picked for which some pet misses twice.
    const std::vector<std::string> order = {"Dog", "Cat", "Wolf"};
    auto predict = [&](uint64_t seed) {
        Random::Seed(seed);
        std::map<std::string, glm::vec3> landed;
        for (const std::string& name : order)
            for (int attempt = 0; attempt < 2; ++attempt) {
                const float angle = glm::radians(Random::Range(0.0f, 360.0f));
                const glm::vec3 spot{10 * std::sin(angle), 0, 10 * std::cos(angle)};
                if (spot.z >= 0.5f) {
                    landed[name] = spot;
                    break;
                }
            }
        return landed;
    };
    uint64_t seed = 1;
    while (seed < 1000 && (predict(seed).size() == 0 || predict(seed).size() == order.size())) ++seed;
    const std::map<std::string, glm::vec3> expected = predict(seed);
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), order.size());

    // The draws of the pets' own step start from the seed.
    ScopedStandIn seeded("SpawnPetsSystem", [seed, system = std::make_shared<SpawnPetsSystem>(),
                                             inited = std::make_shared<bool>(false)](EcsSystems& systems) {
        if (!*inited) system->Init(systems);
        *inited = true;
        Random::Seed(seed);
        system->Run(systems);
    });
    Start();
    const auto pets = Pets();
    ASSERT_EQ(pets.size(), expected.size());
    for (const auto& [name, spot] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(pets.count(name));
        const glm::vec3 at = pets.at(name)->GetTransform()->Position();
        EXPECT_NEAR(at.x, spot.x, 1e-4f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        EXPECT_NEAR(at.z, spot.z, 1e-4f);
    }
}

TEST_F(PetSpawn, WithoutGroundOrWithoutPetsNoneComesAndTheSceneStillRemembersIt) {
    struct Case {
        const char* What;
        bool Ground;
        std::vector<std::string> Catalogue;
    };
    const Case cases[] = {{"no ground", false, {"Dog", "Cat"}}, {"no pet", true, {"Crate", "Wolf"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        WriteSettings(10, 10, c.Catalogue);
        Ground = c.Ground ? std::function<void(Scene&)>([](Scene& s) {
            Slab(s, 0.0f, {-100, -100}, {100, 100});
        })
                          : std::function<void(Scene&)>();
        Boot<SandboxGame>(kPetMap);
        EXPECT_FALSE(Shared().WasSpawnPets);
        Frame();
        EXPECT_TRUE(Shared().WasSpawnPets);
        EXPECT_TRUE(Pets().empty());
        EXPECT_EQ(Units(), 0);
    }
}

TEST_F(PetSpawn, APlayerWhoDiesAndComesBackGetsNoNewPets) {
    Ground = [](Scene& s) { Slab(s, 0.0f, {-100, -100}, {100, 100}); };
    Start();
    std::set<const GameObject*> first;
    for (const auto& [name, pet] : Pets()) first.insert(pet);
    ASSERT_EQ(first.size(), 2u);
    Frame();
    Player* player = Object::FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    EcsFactory::CreateDamageComponent(player->EcsEntity(), *Facade::SharedData->World, 500,
                                      DamageReason::Unit);
    Frame(3);
    GameObject* spawn = GameObject::Create("respawn");
    ASSERT_NE(
        PlayerFactory::CreatePlayer(*AssetsManager::Settings().PlayerConfig.Get(), spawn->GetTransform()),
        nullptr);
    Frame(5);
    ASSERT_NE(Object::FindObjectOfType<Player>(), nullptr);
    for (const auto& [name, pet] : Pets()) EXPECT_TRUE(first.count(pet)) << name << " is new";
}

namespace {

// A sandbox scene whose author placed nothing but the mode entry; a unit template to spawn.
class SpawnUnitRequest : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        Write("Walker.json", R"({"name": "Walker", "components": [
            {"$type": "UnitObject", "_unitPhysics": {"$obj": "physics", "$comp": "UnitPhysics"},
             "_unitView": {"$obj": "view", "$comp": "UnitView"}},
            {"$type": "Targetable", "Side": "Enemies"}, {"$type": "Health", "_maxHp": 5}],
          "children": [
            {"id": "physics", "name": "Physics", "active": false, "components": [{"$type": "UnitPhysics"}]},
            {"id": "view", "name": "View", "components": [{"$type": "UnitView"}]}]})");
    }
};

}  // namespace

TEST_F(SpawnUnitRequest, AUnitTemplateIsMadeOnceAtThePoseAndBuildsItselfOnANewEntity) {
    Boot<SandboxGame>(kSandboxScene);
    Frame();
    EcsWorld& world = *Facade::SharedData->World;
    const glm::quat turned = Quat::Euler({0, 90, 0});
    SpawnUnitData& request = world.GetPool<SpawnUnitData>().Add(world.NewEntity());
    request.Prefab = Content::LoadTemplate("Walker")->GetComponent<UnitObject>();
    request.Position = {4, 0, -2};
    request.Rotation = turned;
    std::set<int> before;
    for (int entity : world.Filter<GameObjectComponent>().End()) before.insert(entity);
    Frame(4);
    const auto units = Object::FindObjectsOfType<UnitObject>();
    ASSERT_EQ(units.size(), 1u);  // the request went with its row
    const UnitObject* walker = units[0];
    EXPECT_EQ(walker->GetTransform()->Position(), glm::vec3(4, 0, -2));
    EXPECT_NEAR(glm::dot(walker->GetTransform()->Rotation(), turned), 1.0f, 1e-5f);
    ASSERT_TRUE(walker->IsEcsInited);
    EXPECT_FALSE(before.count(walker->EcsEntity()));
    EXPECT_TRUE(world.GetPool<Unit>().Has(walker->EcsEntity()));
    EXPECT_EQ(world.GetPool<SpawnUnitData>().Count(), 0u);
}
