// A unit's brain with its animation handler, its ragdoll and its death: the brain hears the attack
// clips only while it runs and leaves no listener behind however it goes; an active ragdoll locks
// the mover and getting up unlocks it and plays afresh; a dying unit's brain is cleared for good
// and its kill is reported with its catalogue title and the last damage's reason.
#include "UnitTestSupport.h"
#include "game/characters/damage/DamageSystem.h"
#include "game/characters/damage/HealthLossCheckSystem.h"
#include "game/characters/damage/LastDamageReasonSystem.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class UnitBrain : public UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        LocalAnalytics::Clear();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Add<UnitRagdollSystem>();
        Systems->DelHere<StopRagdollTag>();
        Systems->Add<DamageSystem>();
        Systems->Add<LastDamageReasonSystem>();
        Systems->DelHere<DamageComponent>();
        Systems->Add<HealthLossCheckSystem>();
        Systems->DelHere<WasDamage>();
        Systems->Add<UnitDieSystem>();
        Systems->Add<GameObjectDestroySystem>();
        Systems->DelHere<GameObjectDestroy>();
        Systems->Init();
    }
    void TearDown() override {
        LocalAnalytics::Clear();
        UnitWorldTest::TearDown();
    }
    // A unit whose brain runs from its first frame, with a counting behaviour.
    struct Built {
        UnitObject* Object;
        int Entity;
        std::shared_ptr<BehaviourCalls> Calls;
    };
    Built MakeRunningUnit(UnitSpec spec) {
        spec.RequireBattle = false;
        spec.Calls = std::make_shared<BehaviourCalls>();
        UnitObject* unit = MakeUnit(spec);
        Step();
        return {unit, EntityOf(unit), spec.Calls};
    }
    static UnitAnimationEventHandler* HandlerOf(const UnitObject* unit) {
        return unit->UnitView()->_animator->GetComponent<UnitAnimationEventHandler>();
    }
    static size_t Listeners(const UnitAnimationEventHandler* handler) {
        return handler->OnStartAttack.Count() + handler->OnEndAttack.Count();
    }
    std::vector<std::pair<std::string, std::string>> KillReports() {
        std::vector<std::pair<std::string, std::string>> reports;
        for (const AnalyticsRawEvent& event : LocalAnalytics::Events()) {
            EXPECT_EQ(event.Id, "Monster killed");
            if (event.Data.size() != 2 || event.Data[0].first != "monster id" ||
                event.Data[1].first != "source") {
                ADD_FAILURE() << "unexpected properties";
                continue;
            }
            reports.emplace_back(std::get<std::string>(event.Data[0].second),
                                 std::get<std::string>(event.Data[1].second));
        }
        return reports;
    }
};

}  // namespace

TEST_F(UnitBrain, TheBrainHearsTheAttackClipsOnlyWhileItRuns) {
    Built unit = MakeRunningUnit({.Name = "Unit", .WithAnimator = true});
    UnitAnimationEventHandler* handler = HandlerOf(unit.Object);
    ASSERT_NE(handler, nullptr);  // added beside the animator
    AIBrain* brain = BrainOf(unit.Entity);
    int starts = 0, ends = 0;
    brain->OnAttackAnim.Add([&] { ++starts; });
    brain->OnEndAttackAnim.Add([&] { ++ends; });

    // The animator passes the clips' events by name.
    EXPECT_TRUE(handler->OnAnimationEvent("StartAttack"));
    EXPECT_TRUE(handler->OnAnimationEvent("EndAttack"));
    EXPECT_FALSE(handler->OnAnimationEvent("Footstep"));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    brain->Clear(false);
    EXPECT_EQ(Listeners(handler), 0u);
    handler->StartAttack();
    EXPECT_EQ(starts, 1);
    // Started again it listens once, not twice.
    brain->StartAI();
    EXPECT_EQ(Listeners(handler), 2u);
    handler->StartAttack();
    EXPECT_EQ(starts, 2);
}

TEST_F(UnitBrain, ABrainGoneWithoutBeingClearedLeavesNoListenerBehind) {
    Built unit = MakeRunningUnit({.Name = "Pet", .WithAnimator = true});
    UnitAnimationEventHandler* handler = HandlerOf(unit.Object);
    ASSERT_EQ(Listeners(handler), 2u);
    // A pet that goes with the player is destroyed before any death step sees it.
    World().DelEntity(unit.Entity);
    EXPECT_EQ(Listeners(handler), 0u);
    handler->StartAttack();
    handler->EndAttack();
}

TEST_F(UnitBrain, AUnitWithoutAnAnimatorHasABrainThatHearsNothing) {
    Built unit = MakeRunningUnit({.Name = "Unit"});
    AIBrain* brain = BrainOf(unit.Entity);
    EXPECT_TRUE(brain->IsStart());
    EXPECT_EQ(unit.Object->UnitView()->AnimationEventHandler(), nullptr);
}

TEST_F(UnitBrain, AnActiveRagdollLocksTheMoverAndGettingUpUnlocksItAndPlaysAfresh) {
    Built unit = MakeRunningUnit({.Name = "Unit", .WithAgent = true, .WithRagdoll = true});
    AMoveAgent* agent = unit.Object->UnitPhysics()->MoveAgent();
    ASSERT_EQ(unit.Calls->Play, 1);

    World().GetPool<ActiveRagdollTag>().Add(unit.Entity);
    Step();
    EXPECT_TRUE(agent->IsLocked());
    // Locked on every run while the tag is there, whatever else unlocked it.
    agent->SetIsLocked(false);
    Step();
    EXPECT_TRUE(agent->IsLocked());
    EXPECT_EQ(unit.Calls->Play, 1);

    World().GetPool<ActiveRagdollTag>().Del(unit.Entity);
    World().GetPool<StopRagdollTag>().Add(unit.Entity);
    Step();
    EXPECT_FALSE(agent->IsLocked());
    EXPECT_EQ(unit.Calls->Play, 2);
    EXPECT_EQ(unit.Calls->Clear, 1);  // the outgoing play
    Step();
    EXPECT_EQ(unit.Calls->Play, 2);
}

TEST_F(UnitBrain, GettingUpRestartsOnlyABrainThatRuns) {
    UnitObject* built = MakeUnit({.Name = "Unit",
                                  .WithAgent = true,
                                  .WithRagdoll = true,
                                  .Calls = std::make_shared<BehaviourCalls>()});
    Step();
    const int unit = EntityOf(built);
    ASSERT_FALSE(BrainOf(unit)->IsStart());  // it waits for battle
    World().GetPool<StopRagdollTag>().Add(unit);
    Step();
    EXPECT_FALSE(BrainOf(unit)->IsStart());
    EXPECT_FALSE(built->UnitPhysics()->MoveAgent()->IsLocked());
}

TEST_F(UnitBrain, ADyingUnitIsReportedWithItsCatalogueTitleAndTheLastDamagesReason) {
    Built zombie = MakeRunningUnit({.Name = "Zombie"});
    GameObject* zombieObject = zombie.Object->GetGameObject();
    // A catalogue entry on an object built in code: registered with the unit below.
    auto* content = zombieObject->AddComponent<ContentComponent>();
    auto data = std::make_unique<ObjectPlaceContentData>();
    data->Id = "zombie";
    data->Title = "Zombie";
    content->_contentData = std::move(data);
    zombieObject->AddComponent<ObjectPlaceHelper>();
    EcsFactory::RegisterInEcs(zombie.Object, World());
    Built plain = MakeRunningUnit({.Name = "Plain"});

    EcsFactory::CreateDamageComponent(zombie.Entity, World(), 100, DamageReason::Projectile);
    World().GetPool<GameObjectDestroy>().Add(plain.Entity);
    Step();
    const auto reports = KillReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(std::find(reports.begin(), reports.end(),
                        std::pair<std::string, std::string>("Zombie", "Projectile")),
              reports.end());
    EXPECT_NE(std::find(reports.begin(), reports.end(), std::pair<std::string, std::string>("", "Unknown")),
              reports.end());
    // Cleared on destroy, then gone with their entities.
    EXPECT_EQ(zombie.Calls->ClearOnDestroy, 1);
    EXPECT_EQ(plain.Calls->ClearOnDestroy, 1);
    EXPECT_FALSE(World().IsEntityAlive(zombie.Entity));
}
