// The brain's update: cooldowns run only while they run, nothing available means nothing plays
// and the brain asks again on every update, a behaviour that stops playing hands over to the first
// available one, and only an earlier behaviour that may break in does so, stopping (not clearing)
// the current one and being updated in the same call.
#include "BehaviourTestSupport.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// A behaviour whose answers the test sets, writing "<name>.<call>" into a shared log.
struct Script {
    std::string Name;
    bool Available = true;
    bool Playing = true;
    bool Interrupted = true;       // CanInterupted
    bool InterruptsOther = false;  // CanInteruptOther
    bool HasCooldown = false;
    WaitTimeLogic Cooldown;
};

class ScriptedBehaviour : public Behaviour {
public:
    ScriptedBehaviour(AIBrain& brain, std::shared_ptr<Script> script,
                      std::shared_ptr<std::vector<std::string>> log)
        : Behaviour(brain), _script(std::move(script)), _log(std::move(log)) {}
    bool IsAvailable() override { return _script->Available; }
    bool IsPlay() override { return _script->Playing; }
    void Play() override { Note("Play"); }
    void Stop() override { Note("Stop"); }
    void DoUpdate(float) override { Note("Update"); }
    void Clear(bool) override { Note("Clear"); }
    bool CanInterupted() const override { return _script->Interrupted; }
    bool CanInteruptOther() const override { return _script->InterruptsOther; }

protected:
    std::shared_ptr<Script> _script;

private:
    void Note(const char* call) { _log->push_back(_script->Name + "." + call); }
    std::shared_ptr<std::vector<std::string>> _log;
};

class ScriptedCooldownBehaviour final : public ScriptedBehaviour, public ICooldownBehaviour {
public:
    using ScriptedBehaviour::ScriptedBehaviour;
    WaitTimeLogic& CooldownLogic() override { return _script->Cooldown; }
};

class ScriptedData final : public BehaviourData {
public:
    ScriptedData(std::shared_ptr<Script> script, std::shared_ptr<std::vector<std::string>> log)
        : _script(std::move(script)), _log(std::move(log)) {}
    std::unique_ptr<Behaviour> Create(AIBrain& brain) const override {
        if (_script->HasCooldown) return std::make_unique<ScriptedCooldownBehaviour>(brain, _script, _log);
        return std::make_unique<ScriptedBehaviour>(brain, _script, _log);
    }

private:
    std::shared_ptr<Script> _script;
    std::shared_ptr<std::vector<std::string>> _log;
};

class BrainUpdate : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Init();
    }
    std::shared_ptr<Script> Add(std::string name) {
        auto script = std::make_shared<Script>();
        script->Name = std::move(name);
        _scripts.push_back(script);
        return script;
    }
    // A new unit's brain over the scripts added since the last one, started.
    AIBrain& StartBrain() {
        AIUnitPlan plan;
        for (const auto& script : _scripts)
            plan.Behaviours.push_back(std::make_unique<ScriptedData>(script, Log));
        _scripts.clear();
        Unit = MakeAIUnit(std::move(plan));
        Unit.Brain->StartAI();
        return *Unit.Brain;
    }
    std::vector<std::string> TakeLog() { return std::exchange(*Log, {}); }

    std::shared_ptr<std::vector<std::string>> Log = std::make_shared<std::vector<std::string>>();
    AIUnit Unit;

private:
    std::vector<std::shared_ptr<Script>> _scripts;
};

}  // namespace

TEST_F(BrainUpdate, WithNothingAvailableNothingPlaysAndEveryUpdateAsksAgain) {
    auto a = Add("A");
    a->Available = false;
    AIBrain& brain = StartBrain();
    EXPECT_EQ(brain.CurrentBehaviour(), nullptr);
    brain.DoUpdate(0.125f);
    EXPECT_EQ(brain.CurrentBehaviour(), nullptr);
    EXPECT_TRUE(TakeLog().empty());

    a->Available = true;
    brain.DoUpdate(0.125f);
    EXPECT_NE(brain.CurrentBehaviour(), nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Play", "A.Update"}));

    // It ends and nothing is available: the outgoing one is cleared and none is current.
    a->Playing = false;
    a->Available = false;
    brain.DoUpdate(0.125f);
    EXPECT_EQ(brain.CurrentBehaviour(), nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Clear"}));
}

TEST_F(BrainUpdate, ABehaviourThatEndsHandsOverToTheFirstAvailableOne) {
    auto a = Add("A");
    auto b = Add("B");
    auto c = Add("C");
    a->Available = false;
    AIBrain& brain = StartBrain();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B.Play"}));
    b->Playing = false;
    brain.DoUpdate(0.125f);
    // B is asked again and is still available, so it plays afresh; C is never reached.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B.Clear", "B.Play", "B.Update"}));
    b->Available = false;
    brain.DoUpdate(0.125f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B.Clear", "C.Play", "C.Update"}));
}

TEST_F(BrainUpdate, OnlyAnEarlierBehaviourThatMayBreakInInterruptsAndIsUpdatedAtOnce) {
    struct Case {
        const char* Name;
        bool FirstBreaksIn;     // A's CanInteruptOther
        bool CurrentBreakable;  // C's CanInterupted
        bool FirstAvailable;
        bool SecondBreaksIn;  // B, listed after A, may break in and is available
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"breaks in", true, true, true, false, {"C.Stop", "A.Play", "A.Update"}},
        // A cannot be broken: B, next in the walk, leaves it alone.
        {"the first to break in stays", true, true, true, true, {"C.Stop", "A.Play", "A.Update"}},
        {"not allowed to break in", false, true, true, false, {"C.Update"}},
        {"current cannot be broken", true, false, true, false, {"C.Update"}},
        {"not available", true, true, false, false, {"C.Update"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        auto a = Add("A");
        auto b = Add("B");
        auto c = Add("C");
        a->Available = false;
        b->Available = false;
        AIBrain& brain = StartBrain();
        ASSERT_EQ(TakeLog(), (std::vector<std::string>{"C.Play"}));
        a->InterruptsOther = test.FirstBreaksIn;
        a->Available = test.FirstAvailable;
        c->Interrupted = test.CurrentBreakable;
        b->InterruptsOther = test.SecondBreaksIn;
        b->Available = test.SecondBreaksIn;
        a->Interrupted = false;
        brain.DoUpdate(0.125f);
        EXPECT_EQ(TakeLog(), test.Expected);
    }
}

TEST_F(BrainUpdate, ABehaviourListedAfterTheCurrentOneNeverBreaksIn) {
    auto a = Add("A");
    auto b = Add("B");
    AIBrain& brain = StartBrain();
    TakeLog();
    b->InterruptsOther = true;
    for (int i = 0; i < 3; ++i) brain.DoUpdate(0.125f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A.Update", "A.Update", "A.Update"}));
}

TEST_F(BrainUpdate, CooldownsAdvanceOnEveryUpdateOnlyWhileTheyRun) {
    auto a = Add("A");
    a->HasCooldown = true;
    auto idle = Add("Idle");
    idle->HasCooldown = true;
    AIBrain& brain = StartBrain();
    a->Cooldown.SetMaxWaitTime(0.5f);
    a->Cooldown.Start();
    for (int i = 0; i < 3; ++i) brain.DoUpdate(0.125f);
    EXPECT_FLOAT_EQ(a->Cooldown.CurrentWaitTime(), 0.375f);
    EXPECT_FLOAT_EQ(idle->Cooldown.CurrentWaitTime(), 0.0f);
    brain.DoUpdate(0.125f);
    EXPECT_FALSE(a->Cooldown.IsWait());  // ended and cleared
    EXPECT_FLOAT_EQ(a->Cooldown.CurrentWaitTime(), 0.0f);
}
