// Object spawners (seeded, 0.25 s frames): the arming delay and the interval, the first free
// point in list order, a wait of one interval when every point is taken, battle-only spawners,
// a spawner that wears itself out, what a spawn carries, bad entries, and the content checks.
#include "../hazards/HazardTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/world/placing/PlacingComponents.h"
#include "game/world/sceneobjects/ObjectSpawnSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Drives ObjectSpawner through the real system pipeline and records when and where crates appear.
// Spawner builds and registers a spawner, RunUntil steps the clock to an absolute time, and
// Spawned finds the results by their ObjectPlayerTouched component. _time, _known and Places carry
// over between RunUntil calls, so one test can stop, change the world and go on. A step of 0.25 s
// is exact in a float, which is why spawn times are compared with plain equality.
constexpr float kStep = 0.25f;

class ObjectSpawners : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        // The template pick is random, so a fixed seed makes each run choose the same crates.
        Random::Seed(42);
        // The order follows one spawn's consequences: the spawner hurts itself, the damage is
        // applied, the health check sees the loss, the damage marks are cleared, and dead objects
        // are destroyed last.
        Systems->Add<ObjectSpawnSystem>();
        Systems->Add<DamageSystem>();
        Systems->Add<HealthLossCheckSystem>();
        Systems->DelHere<WasDamage>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->Init();
    }
    // An inert 1 m crate template (a floating body).
    GameObject* Template(const std::string& name) {
        GameObject* crate = GameObject::CreateInert(name);
        crate->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.0f));
        // Without gravity a crate stays where it was spawned and so keeps its point taken.
        crate->AddComponent<Rigidbody>()->SetUseGravity(false);
        return crate;
    }
    // A spawner with delay 1 and interval 2 over `points` spawn points 5 m apart on x, registered.
    ObjectSpawner* Spawner(std::vector<ObjectSpawner::SpawnData> data, int points, bool health = false) {
        GameObject* object = GameObject::Create("Spawner");
        object->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
        auto* spawner = object->AddComponent<ObjectSpawner>();
        spawner->spawnDelay = 1.0f;
        // Equal bounds remove the randomness from the interval.
        spawner->spawnTimeMin = spawner->spawnTimeMax = 2.0f;
        spawner->spawnData = std::move(data);
        for (int i = 0; i < points; ++i) {
            GameObject* point = GameObject::Create("Point" + std::to_string(i));
            point->GetTransform()->SetPosition({5.0f * static_cast<float>(i), 0.0f, 0.0f});
            spawner->spawnPoints.emplace_back(point->GetTransform());
        }
        // Health has to be there before registration, which is what brings the object's components
        // into the world.
        if (health) object->AddComponent<Health>();
        EcsFactory::RegisterInEcs(object, World());
        return spawner;
    }
    // The objects made so far: entities with ObjectPlayerTouched, in the order made.
    std::vector<GameObject*> Spawned() {
        std::vector<GameObject*> out;
        auto& objects = World().GetPool<GameObjectComponent>();
        // Templates never show up here because they are not registered. An entity without a
        // GameObjectComponent, or whose object is already gone, is passed over.
        for (int e : World().Filter<ObjectPlayerTouched>().End())
            if (objects.Has(e))
                if (GameObject* o = objects.Get(e).Value.Get()) out.push_back(o);
        return out;
    }
    // Runs 0.25 s frames up to `seconds`; the times (in seconds) at which objects appeared, and
    // where each new one stands.
    std::vector<float> RunUntil(float seconds) {
        std::vector<float> times;
        // `seconds` counts from the start of the clock, not from this call: after RunUntil(8),
        // RunUntil(9.5) runs six frames. The small margin keeps the frame that lands right on the
        // limit.
        while (_time + kStep <= seconds + 1e-6f) {
            _time += kStep;
            RunFrameOf(kStep);
            for (GameObject* o : Spawned()) {
                if (std::any_of(_known.begin(), _known.end(), [o](const auto& k) { return k.Get() == o; })) continue;
                _known.emplace_back(o);
                times.push_back(_time);
                // _known, the returned times and Places grow together, so within a fresh test
                // Places[i] belongs to _known[i].
                Places.push_back(o->GetTransform()->Position());
            }
        }
        return times;
    }
    std::vector<glm::vec3> Places;
    std::vector<ObjRef<GameObject>> _known;  // handles: a destroyed one never matches a new object
    float _time = 0.0f;
};

}  // namespace

TEST_F(ObjectSpawners, FirstSpawnComesAfterTheDelayPlusOneIntervalAtTheFirstFreePoint) {
    ObjectSpawner* spawner = Spawner({{Template("CrateA"), 1.0f}, {Template("CrateB"), 3.0f}}, 3);
    EXPECT_EQ(spawner->timer, 1.0f) << "the countdown starts at the delay";
    // Delay 1 plus interval 2 gives 3 s, then one spawn every 2 s. The frames up to 8 s hold
    // exactly three, one for each point.
    EXPECT_EQ(RunUntil(8.0f), (std::vector<float>{3.0f, 5.0f, 7.0f}));
    ASSERT_EQ(_known.size(), 3u);
    for (size_t i = 0; i < _known.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(Places[i], glm::vec3(5.0f * static_cast<float>(i), 0, 0)), 0.0f, 1e-3f)
            << "each spawn takes the first point still free";
        // Either template may be picked at weights 1 and 3, so only the shared prefix is checked.
        EXPECT_TRUE(_known[i]->Name().rfind("Crate", 0) == 0) << _known[i]->Name();
        EXPECT_FALSE(_known[i]->IsInert());
    }
    // Every point is taken at 9 s: that try is lost, the next comes a full interval later.
    EXPECT_TRUE(RunUntil(9.5f).empty());
    // This crate stood at x = 5. Its point is free again while its neighbours stay taken, and the
    // spawner gets to it at 9 + 2 = 11 s.
    Object::DestroyImmediate(_known[1].Get());
    EXPECT_EQ(RunUntil(12.0f), (std::vector<float>{11.0f}));
    ASSERT_EQ(Places.size(), 4u);
    EXPECT_NEAR(glm::distance(Places[3], glm::vec3(5, 0, 0)), 0.0f, 1e-3f) << "the freed point is taken again";
}

TEST_F(ObjectSpawners, ABattleOnlySpawnerKeepsItsTimeUntilTheBattle) {
    ObjectSpawner* spawner = Spawner({{Template("Crate"), 1.0f}}, 1);
    spawner->activateOnBattle = true;
    EXPECT_TRUE(RunUntil(10.0f).empty());
    EXPECT_EQ(spawner->timer, 1.0f) << "the countdown paused";
    World().GetPool<BattleMode>().Add(World().NewEntity());
    // The untouched countdown starts only now: 10 s + delay 1 + interval 2 = 13 s.
    EXPECT_EQ(RunUntil(14.0f), (std::vector<float>{13.0f}));
}

TEST_F(ObjectSpawners, ASpawnerThatHurtsItselfDiesAtTheSecondSpawn) {
    ObjectSpawner* spawner = Spawner({{Template("Crate"), 1.0f}}, 3, true);
    spawner->selfDamageOnSpawn = 5.0f;
    // The spawner is destroyed during the run, so its life is followed through a handle instead of
    // the raw pointer.
    const ObjRef<GameObject> handle(spawner->GetGameObject());
    auto* health = spawner->GetGameObject()->GetComponent<Health>();
    ASSERT_EQ(health->CurrentHp(), 10.0f);
    // The spawn at 3 s takes 5 of 10 health, and the one at 5 s takes the rest.
    RunUntil(4.0f);
    ASSERT_TRUE(handle);
    EXPECT_EQ(health->CurrentHp(), 5.0f);
    RunUntil(5.5f);
    EXPECT_FALSE(handle) << "it dies like any object with health";
    // Three points were available, so a count of two shows that the spawner's death ended the
    // series and that its crates outlive it.
    EXPECT_EQ(Spawned().size(), 2u);
}

TEST_F(ObjectSpawners, WeightsPickTheTemplateAndBadEntriesSpawnNothingWithOneLine) {
    struct Case {
        const char* Name;
        std::vector<ObjectSpawner::SpawnData> Data;
        const char* Made;  // name prefix of what appears at 3 s; null: nothing
        const char* Line;  // part of the warning; null: none
    };
    GameObject* first = Template("First");
    GameObject* second = Template("Second");
    const Case cases[] = {
        {"all weights 0", {{first, 0.0f}, {second, 0.0f}}, "First", nullptr},
        {"only the second weighs", {{first, 0.0f}, {second, 1.0f}}, "Second", nullptr},
        {"no template", {{nullptr, 1.0f}}, nullptr, "has no prefab"},
        {"no spawn data", {}, nullptr, "spawnData is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ObjectSpawner* spawner = Spawner(c.Data, 1);
        LogCapture capture;
        // Each case has its own 3 s, just enough for a single spawn attempt, so clock and memory
        // start afresh.
        _time = 0.0f;
        _known.clear();
        RunUntil(3.0f);
        std::vector<GameObject*> made;
        for (const auto& k : _known)
            if (k) made.push_back(k.Get());
        if (c.Made) {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_TRUE(made[0]->Name().rfind(c.Made, 0) == 0) << made[0]->Name();
        } else {
            EXPECT_TRUE(made.empty());
        }
        // Counts the warnings that contain the expected part; each match adds 1.
        int lines = 0;
        for (const std::string& text : capture.Texts(LogLevel::Warning))
            lines += c.Line && text.find(c.Line) != std::string::npos;
        EXPECT_EQ(lines, c.Line ? 1 : 0);
        // Crate, points and spawner all go before the next case: a leftover crate would occupy the
        // origin, where the next point stands, and would be counted as newly made.
        for (GameObject* o : made) Remove(o);
        for (const auto& point : spawner->spawnPoints) Object::DestroyImmediate(point->GetGameObject());
        Remove(spawner->GetGameObject());
    }
}

TEST_F(ObjectSpawners, TheContentCheckNamesWhatIsMissing) {
    struct Case {
        const char* Name;
        bool Data;
        int Points;
        std::vector<std::string> Errors;
    };
    const Case cases[] = {
        {"complete", true, 1, {}},
        {"no spawn data", false, 1, {"Spawner: Empty spawn data"}},
        {"no spawn points", true, 0, {"Spawner: Empty spawn points"}},
        {"neither", false, 0, {"Spawner: Empty spawn data", "Spawner: Empty spawn points"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<ObjectSpawner::SpawnData> data;
        if (c.Data) data.push_back({Template("Crate"), 1.0f});
        ObjectSpawner* spawner = Spawner(data, c.Points);
        // The capture opens after the spawner is built, so it holds only what Validate reports.
        LogCapture capture;
        // Validate returns true only when it finds nothing. Both problems are reported in one
        // call, spawn data before spawn points, each behind the prefix passed in.
        EXPECT_EQ(spawner->Validate("Spawner:", IValidate::Mode::Scene), c.Errors.empty());
        EXPECT_EQ(capture.Texts(LogLevel::Error), c.Errors);
        Remove(spawner->GetGameObject());
    }
}
