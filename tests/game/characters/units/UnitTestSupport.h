#pragma once
// AI units built in code on a small world: settings whose default stats are Damage 1,
// AttackRadius 2 and AgroRadius 10, the test's world published as the running scene's, and
// helpers that make a unit (a root with UnitObject, Targetable and Health, an inactive physics
// child at its origin, a view child), plain targets, a behaviour that counts its calls and a
// move agent that only remembers its lock.
#include "../../SystemsTestSupport.h"
#include "engine/content/Content.h"
#include "game/characters/ai/AIBrain.h"
#include "game/characters/ai/AMoveAgent.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Targetable.h"
#include "game/characters/units/Unit.h"
#include "game/characters/units/UnitAnimationEventHandler.h"
#include "game/characters/units/UnitInfo.h"
#include "game/characters/unitspawn/UnitObject.h"
#include "game/frame/ecs/EcsFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace game::test {

// What a CountingBehaviour was asked to do.
struct BehaviourCalls {
    int Prepare = 0;
    int Play = 0;
    int Update = 0;
    int Clear = 0;
    int ClearOnDestroy = 0;
    float UpdatedTime = 0.0f;
};

// Always available and always playing; it counts.
class CountingBehaviour final : public Behaviour {
public:
    CountingBehaviour(AIBrain& brain, std::shared_ptr<BehaviourCalls> calls)
        : Behaviour(brain), _calls(std::move(calls)) {}
    bool IsAvailable() override { return true; }
    bool IsPlay() override { return true; }
    void Prepare() override { ++_calls->Prepare; }
    void Play() override { ++_calls->Play; }
    void DoUpdate(float delta) override {
        ++_calls->Update;
        _calls->UpdatedTime += delta;
    }
    void Clear(bool onDestroy) override { ++(onDestroy ? _calls->ClearOnDestroy : _calls->Clear); }

private:
    std::shared_ptr<BehaviourCalls> _calls;
};

class CountingBehaviourData final : public BehaviourData {
public:
    explicit CountingBehaviourData(std::shared_ptr<BehaviourCalls> calls) : Calls(std::move(calls)) {}
    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override {
        return std::make_unique<CountingBehaviour>(brain, Calls);
    }
    std::shared_ptr<BehaviourCalls> Calls;
};

// A mover that moves nothing: it keeps its target and its lock.
class LockOnlyMoveAgent final : public AMoveAgent {
public:
    ::game::TransformRotator* TransformRotator() const override { return nullptr; }
    engine::Transform* GetTransform() const override { return engine::Component::GetTransform(); }
    glm::vec3 GetForward() const override { return GetTransform()->Forward(); }
    void SetSpeed(float) override {}
    glm::vec3 TargetPosition() const override { return _target; }
    void SetTargetPosition(glm::vec3 position) override { _target = position; }
    bool IsLocked() const override { return _locked; }
    void SetIsLocked(bool locked) override { _locked = locked; }
    void MoveToTargetPosition() override {}
    void StopMove() override {}

private:
    glm::vec3 _target{0.0f};
    bool _locked = false;
};

struct UnitSpec {
    std::string Name = "Unit";
    glm::vec3 Position{0.0f};
    std::vector<BattleSide> Attacks{};
    BattleSide Side = BattleSide::Enemies;
    std::vector<Stats::StatData> Stats{};
    bool RequireBattle = true;
    bool WithAgent = false;
    bool WithAnimator = false;
    bool WithRagdoll = false;
    std::shared_ptr<BehaviourCalls> Calls{};  // a CountingBehaviour when set
};

class UnitWorldTest : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        WriteSettings();
        Facade::SharedData = Shared;
    }
    // The settings with the default stats and these further fields (a JSON member list).
    void WriteSettings(const std::string& fields = "") {
        Write("GameSettings.json", R"({"$type": "GameSettings", "StatsConfig": {"$type": "StatsConfig",
            "DefaultStats": [{"Type": "Damage", "Value": 1}, {"Type": "AttackRadius", "Value": 2},
                             {"Type": "AgroRadius", "Value": 10}]})" +
                                       (fields.empty() ? "" : ", " + fields) + "}");
        engine::Content::ClearCache();
        AssetsManager::Reset();
    }
    void TearDown() override {
        Facade::SharedData.reset();
        GameSystemsTest::TearDown();
    }

    // The unit asks to be built when it starts, in the next frame.
    UnitObject* MakeUnit(const UnitSpec& spec) {
        engine::GameObject* root = engine::GameObject::Create(spec.Name);
        root->GetTransform()->SetPosition(spec.Position);
        auto* unit = root->AddComponent<UnitObject>();
        unit->_unitData.AttackPrioritySides = spec.Attacks;
        unit->_unitData.StatsData.Stats = spec.Stats;
        if (spec.Calls)
            unit->_unitData.Behaviours.push_back(std::make_unique<CountingBehaviourData>(spec.Calls));
        unit->requireBattleMode = spec.RequireBattle;
        root->AddComponent<Targetable>()->Side = spec.Side;
        root->AddComponent<Health>()->_maxHp = 10;
        if (spec.WithRagdoll) root->AddComponent<SmartRagdoll>();

        engine::GameObject* physics = engine::GameObject::Create(spec.Name + "Physics");
        physics->SetActive(false);
        physics->GetTransform()->SetParent(root->GetTransform(), false);
        unit->_unitPhysics = physics->AddComponent<UnitPhysics>();
        if (spec.WithAgent) unit->_unitPhysics->_moveAgent = physics->AddComponent<LockOnlyMoveAgent>();

        engine::GameObject* view = engine::GameObject::Create(spec.Name + "View");
        view->GetTransform()->SetParent(root->GetTransform(), false);
        unit->_unitView = view->AddComponent<UnitView>();
        if (spec.WithAnimator) unit->_unitView->_animator = view->AddComponent<engine::Animator>();
        return unit;
    }
    // A registered Targetable with Health (and BattleMode unless told otherwise).
    int MakeTarget(const std::string& name, glm::vec3 position, BattleSide side, bool battleMode = true) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<Targetable>()->Side = side;
        object->AddComponent<Health>()->_maxHp = 10;
        EcsFactory::RegisterInEcs(object, World());
        const int entity = object->GetComponent<Targetable>()->EcsEntity();
        if (battleMode) World().GetPool<BattleMode>().Add(entity);
        return entity;
    }
    static engine::Transform* TransformOf(int entity, engine::EcsWorld& world) {
        return world.GetPool<RefComponent<Targetable>>().Get(entity).Value->GetTransform();
    }
    void MoveTo(int entity, glm::vec3 position) { TransformOf(entity, World())->SetPosition(position); }
    static int EntityOf(const UnitObject* unit) { return unit->EcsEntity(); }
    // The entity the unit's AttackTarget names, or -1.
    int TargetOf(int unit) {
        auto& targets = World().GetPool<AttackTarget>();
        if (!targets.Has(unit)) return -1;
        std::shared_ptr<engine::EcsWorld> world;
        int entity = -1;
        return targets.Get(unit).PackedEntity.Unpack(world, entity) ? entity : -2;
    }
    template <class T>
    bool Has(int entity) {
        return World().GetPool<T>().Has(entity);
    }
    AIBrain* BrainOf(int unit) { return World().GetPool<ControlledByAIBrain>().Get(unit).Brain.get(); }
};

}  // namespace game::test
