// Unit spawning: a unit's start request becomes an entity with Unit, ControlledByAIBrain (and
// AIBrainRequireBattle), a UnitInfo over its stats and a brain not yet started; an author-placed
// unit keeps the entity its scene gave it, one made later gets a new one; a request whose unit is
// gone is skipped; a unit without a mover is one warning and stands where its body is. In Kelto,
// where nothing starts battle, only the brains that need none run.
#include "../../world/ModeTestSupport.h"
#include "UnitTestSupport.h"
#include "engine/content/Instantiate.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Runs the spawning system alone, without the systems that update brains, so a unit can be
// examined just as spawning leaves it. Tests either use Step or call Frame and Systems->Run apart,
// to look at the request in between.
class UnitSpawn : public UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        // Must come after the spawning system: requests are removed in the same run that has read
        // them. Placed before it, the system would find none.
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Init();
    }
};

}  // namespace

TEST_F(UnitSpawn, TheUnitsOwnStatsComeFirstAndTheDefaultsFillTheRest) {
    // Only Damage is given here, as 5. The attack radius of 2 and the agro radius of 10 have to
    // come from the defaults, and the stop distance follows the attack radius.
    UnitObject* built =
        MakeUnit({.Name = "Brute", .Stats = {{Stats::StatType::Damage, 5}}, .WithAgent = true});
    Step();
    const UnitInfo* info = World().GetPool<Unit>().Get(EntityOf(built)).UnitInfo.get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->StatsInfo().GetValue(Stats::StatType::Damage), 5);
    EXPECT_EQ(info->StatsInfo().GetValue(Stats::StatType::AttackRadius), 2);
    EXPECT_EQ(info->GetMinAttackStopDistance(), 2);
    EXPECT_EQ(info->AgroRadius(), 10);
}

TEST_F(UnitSpawn, ARequestBecomesAUnitWhoseBrainWaits) {
    struct Case {
        bool RequireBattle;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.RequireBattle);
        UnitObject* built = MakeUnit({.Name = "Unit", .RequireBattle = c.RequireBattle, .WithAgent = true});
        GameObject* physics = built->UnitPhysics()->GetGameObject();
        // The physics child stays inactive until the unit is built, and spawning turns it on, as
        // checked below.
        EXPECT_FALSE(physics->ActiveSelf());
        Frame();  // it starts and asks
        EXPECT_EQ(World().GetPool<SpawnUnitObjectData>().Count(), 1u);
        EXPECT_FALSE(built->IsEcsInited);
        // Run by hand, apart from the frame, so that the request could be seen waiting while the
        // unit was not yet built.
        Systems->Run();

        ASSERT_TRUE(built->IsEcsInited);
        const int entity = EntityOf(built);
        EXPECT_TRUE(Has<ControlledByAIBrain>(entity));
        EXPECT_TRUE(Has<RefComponent<Targetable>>(entity));  // the whole root is registered on it
        EXPECT_EQ(Has<AIBrainRequireBattle>(entity), c.RequireBattle);
        const Unit& unit = World().GetPool<Unit>().Get(entity);
        // The unit's transform is that of its physics child, not of its root, so code that reads
        // the unit's place follows the body.
        EXPECT_EQ(unit.Transform.Get(), physics->GetTransform());
        EXPECT_EQ(unit.UnitPhysics.Get(), built->UnitPhysics());
        EXPECT_FALSE(unit.Player);
        ASSERT_NE(unit.UnitInfo, nullptr);
        EXPECT_EQ(unit.UnitInfo->PackedEntity(), World().PackEntityWithWorld(entity));
        EXPECT_EQ(unit.UnitInfo->UnitView(), built->UnitView());
        EXPECT_EQ(unit.UnitInfo->MoveAgent(), built->UnitPhysics()->MoveAgent());
        EXPECT_TRUE(physics->ActiveSelf());
        AIBrain* brain = BrainOf(entity);
        ASSERT_NE(brain, nullptr);
        EXPECT_FALSE(brain->IsStart());
        // The brain works on the very UnitInfo that the Unit row holds, not on a copy, so both see
        // the same stats.
        EXPECT_EQ(brain->Info(), unit.UnitInfo.get());
        EXPECT_EQ(World().GetPool<SpawnUnitObjectData>().Count(), 0u);
        // Removes this case's unit from the world, so that the second case does not start with its
        // rows still in the pools.
        World().DelEntity(entity);
    }
}

TEST_F(UnitSpawn, ARequestWhoseUnitIsGoneIsSkipped) {
    UnitObject* built = MakeUnit({.Name = "Unit"});
    Frame();
    ASSERT_EQ(World().GetPool<SpawnUnitObjectData>().Count(), 1u);
    // The unit goes after it asked and before the request is handled, so the system meets a
    // request whose reference is empty.
    Object::DestroyImmediate(built->GetGameObject());
    Systems->Run();
    EXPECT_EQ(World().GetPool<Unit>().Count(), 0u);
    EXPECT_EQ(World().GetPool<ControlledByAIBrain>().Count(), 0u);
    // The request's entity had no other component, so it dies when its row is removed, and a
    // skipped request leaves nothing behind.
    EXPECT_EQ(World().GetAliveCount(), 0);
}

TEST_F(UnitSpawn, AUnitWithoutAMoverIsOneWarningAndStandsWhereItsBodyIs) {
    LogCapture capture;
    UnitObject* built = MakeUnit({.Name = "Statue", .Position = {3, 0, 4}});
    // Three steps, so that a warning repeated on each of them would be counted three times.
    Step(3);
    int warnings = 0;
    // Each line adds 1 when it holds the unit's name, so unrelated warnings do not disturb the
    // count.
    for (const std::string& line : capture.Texts(LogLevel::Warning))
        warnings += line.find("Statue") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    const UnitInfo* info = World().GetPool<Unit>().Get(EntityOf(built)).UnitInfo.get();
    EXPECT_EQ(info->MoveAgent(), nullptr);
    EXPECT_EQ(info->GetTransform(), built->UnitPhysics()->GetTransform());
    // The root is moved after spawning and the physics child moves with it. The expected position
    // shows that it is read from the transform at the time of the call, not stored when the unit
    // was built.
    built->GetTransform()->SetPosition({-1, 2, 5});
    EXPECT_EQ(info->GetPosition(), glm::vec3(-1, 2, 5));
}

TEST_F(UnitSpawn, AUnitWithoutPhysicsIsNotBuilt) {
    LogCapture capture;
    UnitObject* built = MakeUnit({.Name = "Broken"});
    // The link is cut before the first step, while the unit has not started. Spawning must then
    // refuse it, leave no Unit row and name it in an error.
    built->_unitPhysics = nullptr;
    Step();
    EXPECT_FALSE(built->IsEcsInited);
    EXPECT_EQ(World().GetPool<Unit>().Count(), 0u);
    EXPECT_TRUE(capture.HasContaining(LogLevel::Error, "Broken"));
}

namespace {

// The Kelto mode, and a Kelto scene whose author placed two units.
class UnitsInModes : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        // These defaults reach units that lack a stat of their own. Walker below sets only
        // AgroRadius, to 7 instead of 10, and takes its Damage of 1 and AttackRadius of 2 from
        // here.
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "StatsConfig": {"$type": "StatsConfig", "DefaultStats": [{"Type": "Damage", "Value": 1},
                {"Type": "AttackRadius", "Value": 2}, {"Type": "AgroRadius", "Value": 10}]}})");
        Write("Maps.json", R"({"$type": "MapsConfig", "Maps": [
            {"$type": "MapConfig", "SceneName": "KeltoUnits", "Title": "Kelto with units"}]})");
        Write("Walker.json", R"({"name": "Walker", "components": [
            {"$type": "UnitObject", "_unitData": {"AttackPrioritySides": ["Player"],
                "StatsData": {"Stats": [{"Type": "AgroRadius", "Value": 7}]}},
             "_unitPhysics": {"$obj": "physics", "$comp": "UnitPhysics"}, "_unitView": {"$obj": "view", "$comp": "UnitView"}},
            {"$type": "Targetable", "Side": "Enemies"}, {"$type": "Health", "_maxHp": 5}],
          "children": [
            {"id": "physics", "name": "Physics", "active": false, "components": [{"$type": "UnitPhysics"}]},
            {"id": "view", "name": "View", "components": [{"$type": "UnitView"}]}]})");
        // The builder runs when the scene is loaded, so Calm, Fighter and their call counters are
        // set only once a test has booted KeltoUnits.
        Source->Add("KeltoUnits", [this](Scene& s) {
            AddModeEntry<Kelto_Game, Kelto_SceneData>(s);
            Calm = Place(s, "Calm", false);
            Fighter = Place(s, "Fighter", true);
        });
    }
    // A unit built in code as its scene's author would place it.
    UnitObject* Place(Scene& scene, const std::string& name, bool requireBattle) {
        GameObject* root = GameObject::Create(name, &scene);
        auto* unit = root->AddComponent<UnitObject>();
        unit->requireBattleMode = requireBattle;
        auto calls = std::make_shared<BehaviourCalls>();
        (requireBattle ? FighterCalls : CalmCalls) = calls;
        // The behaviour and the fixture share one counter object, so a test can read the calls
        // without reaching into the brain.
        unit->_unitData.Behaviours.push_back(std::make_unique<CountingBehaviourData>(calls));
        GameObject* physics = GameObject::Create(name + "Physics", &scene);
        // Switched off before UnitPhysics is added, so the part is not active until spawning turns
        // it on.
        physics->SetActive(false);
        physics->GetTransform()->SetParent(root->GetTransform(), false);
        unit->_unitPhysics = physics->AddComponent<UnitPhysics>();
        GameObject* view = GameObject::Create(name + "View", &scene);
        view->GetTransform()->SetParent(root->GetTransform(), false);
        unit->_unitView = view->AddComponent<UnitView>();
        return unit;
    }
    // Looked up on each call, because the world belongs to the booted game. Valid only after Boot.
    EcsWorld& World() { return *Facade::SharedData->World; }

    ObjRef<UnitObject> Calm, Fighter;
    std::shared_ptr<BehaviourCalls> CalmCalls, FighterCalls;
};

}  // namespace

TEST_F(UnitsInModes, AuthorPlacedUnitsKeepTheirSceneEntityAndOnlyBrainsWithoutBattleRunInKelto) {
    Boot<Kelto_Game>("KeltoUnits");
    Frame();
    // The entry registered both as the scene started; spawning built on those entities and made
    // no second one for the same object.
    EcsWorld& world = World();
    for (UnitObject* unit : {Calm.Get(), Fighter.Get()}) {
        ASSERT_TRUE(unit->IsEcsInited);
        // Counts the entities whose GameObjectComponent points at this unit's object. A second one
        // would mean that spawning had made a new entity instead of using the scene's.
        int holders = 0;
        for (int entity : world.Filter<GameObjectComponent>().End())
            holders += world.GetPool<GameObjectComponent>().Get(entity).Value.Get() == unit->GetGameObject();
        EXPECT_EQ(holders, 1);
        EXPECT_TRUE(world.GetPool<Unit>().Has(unit->EcsEntity()));
        EXPECT_TRUE(unit->UnitPhysics()->GetGameObject()->ActiveSelf());
    }
    const int fighter = Fighter->EcsEntity();
    // One frame was enough to build the unit, start its brain and update it once.
    EXPECT_EQ(CalmCalls->Update, 1);
    Frame(9);
    // Nine more frames bring nine more updates, so none is missed or doubled. The summed time
    // below confirms that each update got one frame's time step.
    EXPECT_EQ(CalmCalls->Update, 10);
    EXPECT_FLOAT_EQ(CalmCalls->UpdatedTime, 10 * engine::test::kFrame);
    // The fighter needs battle, so its behaviour is not even prepared, though its entity and brain
    // already exist.
    EXPECT_EQ(FighterCalls->Prepare, 0);
    EXPECT_FALSE(world.GetPool<ControlledByAIBrain>().Get(fighter).Brain->IsStart());
}

TEST_F(UnitsInModes, AUnitMadeFromATemplateDuringPlayGetsANewEntity) {
    Boot<Kelto_Game>("KeltoUnits");
    Frame();
    // Taken after the first frame, when both placed units are built, so that any later growth
    // comes from the walker.
    const int alive = World().GetAliveCount();
    auto* walker = Instantiate(Content::LoadTemplate("Walker")->GetComponent<UnitObject>(),
                               glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
    ASSERT_NE(walker, nullptr);
    // Instantiate only makes the objects. The unit starts, asks and is built in the following
    // frame, so its entity must not be read before then.
    EXPECT_FALSE(walker->IsEcsInited);
    Frame();
    ASSERT_TRUE(walker->IsEcsInited);
    const int entity = walker->EcsEntity();
    EXPECT_NE(entity, Calm->EcsEntity());
    EXPECT_NE(entity, Fighter->EcsEntity());
    EXPECT_EQ(World().GetAliveCount(), alive + 1);  // the request's entity went with its row
    const Unit& unit = World().GetPool<Unit>().Get(entity);
    // The template's own 7 wins over the default of 10.
    EXPECT_EQ(unit.UnitInfo->AgroRadius(), 7);
    EXPECT_TRUE(unit.UnitInfo->Attacks(BattleSide::Player));
    // The template names only Player among its attack sides, so a side it does not list is not
    // attacked.
    EXPECT_FALSE(unit.UnitInfo->Attacks(BattleSide::Enemies));
    EXPECT_TRUE(walker->UnitPhysics()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(unit.Transform.Get(), walker->UnitPhysics()->GetTransform());
}
