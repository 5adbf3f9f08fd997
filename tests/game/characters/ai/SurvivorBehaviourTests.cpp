// The hide-and-seek survivors' behaviours: a retreat listed first breaks into the interaction in
// the frame the monster comes within CheckDist and then runs RetreatTime seconds unbroken, even by
// an earlier retreat; one listed after the current behaviour never breaks in; outside
// hide-and-seek or without a monster it is never available; it heads for the room's interaction
// object most away from the monster, or for the origin when all are within 5; the interaction
// moves the survivor on to its next object after InteractTime.
#include "BehaviourTestSupport.h"
#include "game/characters/ai/behaviours/InteractPOIBehaviour.h"
#include "game/characters/ai/behaviours/SurvivorRetreatBehaviour.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"
#include "game/frame/Facade.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/hideandseek/Room.h"
#include "game/world/hideandseek/SurvivorComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class SurvivorTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Init();
        Monster = GameObject::Create("Monster")->GetTransform();
        Monster->SetPosition({0, 0, 30});
    }
    // Hide-and-seek shared data over the test's world, published as the running scene's; the
    // behaviours made from now on take it.
    std::shared_ptr<HideAndSeekSharedData> PublishHideAndSeek(bool withMonster = true) {
        auto shared = std::make_shared<HideAndSeekSharedData>();
        shared->World = Shared->World;
        shared->EventsBus = Shared->EventsBus;
        if (withMonster) shared->monster = Monster;
        Facade::SharedData = shared;
        _published.push_back(shared);
        return shared;
    }
    static std::unique_ptr<AI::Behaviours::SurvivorRetreat> Retreat(float checkDist) {
        auto data = std::make_unique<AI::Behaviours::SurvivorRetreat>();
        data->CheckDist = checkDist;
        data->RetreatSpeed = 6.0f;
        return data;
    }
    static std::unique_ptr<AI::Behaviours::InteractPOI> Interact(float time) {
        auto data = std::make_unique<AI::Behaviours::InteractPOI>();
        data->InteractTriggerName = "Interact";
        data->InteractTime = time;
        return data;
    }
    // A survivor at `at` with the behaviours, working on a console 1 ahead of it.
    AIUnit MakeSurvivor(glm::vec3 at, std::vector<std::unique_ptr<BehaviourData>> behaviours,
                        float dt = kFrameTime) {
        AIUnitPlan plan{.Name = "Survivor", .Position = at, .Attacks = {}};
        plan.Behaviours = std::move(behaviours);
        AIUnit survivor = MakeAIUnit(std::move(plan), dt);
        survivor.Agent->GetGameObject()->AddComponent<SurvivorComponent>();
        Aim(survivor, MakeTarget("Console", at + glm::vec3(0, 0, 1), BattleSide::None, false));
        return survivor;
    }
    static int InteractIndex(const AIUnit& survivor) {
        return survivor.Agent->GetComponent<SurvivorComponent>()->InteractIndex;
    }
    // A room whose interaction objects stand at the given points.
    static Room* MakeRoom(const std::vector<glm::vec3>& objects) {
        GameObject* root = GameObject::Create("Room");
        auto* room = root->AddComponent<Room>();
        for (const glm::vec3& at : objects) {
            GameObject* object = GameObject::Create("Console");
            object->GetTransform()->SetParent(root->GetTransform(), false);
            object->GetTransform()->SetPosition(at);
            object->AddComponent<InteractionObject>();
        }
        return room;
    }

    Transform* Monster = nullptr;

private:
    std::vector<std::shared_ptr<HideAndSeekSharedData>> _published;
};

template <class... T>
std::vector<std::unique_ptr<BehaviourData>> List(std::unique_ptr<T>... entries) {
    std::vector<std::unique_ptr<BehaviourData>> list;
    (list.push_back(std::move(entries)), ...);
    return list;
}

}  // namespace

TEST_F(SurvivorTest, ARetreatBreaksInWhenTheMonsterComesNearAndRunsItsTimeUnbroken) {
    PublishHideAndSeek();
    // The first retreat only for a monster within 2, the second within 5.
    AIUnit survivor = MakeSurvivor({0, 0, 0}, List(Retreat(2.0f), Retreat(5.0f), Interact(100.0f),
                                                   std::make_unique<AI::Behaviours::Wait>()));
    Step(40);  // the first wait ends and the console is within reach
    ASSERT_NE(Current<InteractPOIBehaviour>(survivor), nullptr);
    const Behaviour* nearRetreat = survivor.Brain->Behaviours()[0].get();
    const Behaviour* farRetreat = survivor.Brain->Behaviours()[1].get();

    Monster->SetPosition({0, 0, -4.9f});
    Step();
    EXPECT_EQ(survivor.Brain->CurrentBehaviour(), farRetreat);
    EXPECT_FLOAT_EQ(survivor.Agent->Speed, 6.0f);
    EXPECT_EQ(survivor.Agent->MoveRequests, 1);  // updated in the frame it broke in

    // The monster comes nearer still: the first retreat is available but may not break in.
    Monster->SetPosition({0, 0, -1});
    Step(320);
    EXPECT_EQ(survivor.Brain->CurrentBehaviour(), farRetreat);
    Step();  // 5 s are over
    EXPECT_EQ(survivor.Brain->CurrentBehaviour(), nearRetreat);
}

TEST_F(SurvivorTest, ARetreatListedAfterTheCurrentBehaviourNeverBreaksIn) {
    PublishHideAndSeek();
    auto wait = std::make_unique<AI::Behaviours::Wait>();
    wait->WaitTime = 100.0f;
    AIUnit survivor = MakeSurvivor({0, 0, 0}, List(std::move(wait), Retreat(5.0f)));
    Monster->SetPosition({0, 0, 1});
    Step(10);
    EXPECT_NE(Current<WaitBehaviour>(survivor), nullptr);
}

TEST_F(SurvivorTest, ARetreatIsAvailableOnlyInHideAndSeekWithAMonsterWithinCheckDist) {
    struct Case {
        const char* Name;
        bool HideAndSeek;
        bool WithMonster;
        glm::vec3 MonsterAt;
        bool Retreats;
    };
    const std::vector<Case> cases = {
        {"another mode's shared data", false, false, {0, 0, 1}, false},
        {"no monster", true, false, {0, 0, 1}, false},
        {"monster beyond", true, true, {0, 0, 5.01f}, false},
        {"monster exactly at CheckDist", true, true, {0, 0, 5}, true},
    };
    float x = 0.0f;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        x += 50.0f;
        if (test.HideAndSeek)
            PublishHideAndSeek(test.WithMonster);
        else
            Facade::SharedData = Shared;
        Monster->SetPosition(glm::vec3(x, 0, 0) + test.MonsterAt);
        AIUnit survivor = MakeSurvivor({x, 0, 0}, List(Retreat(5.0f)));
        EXPECT_EQ(Current<SurvivorRetreatBehaviour>(survivor) != nullptr, test.Retreats);
    }
}

TEST_F(SurvivorTest, TheRetreatHeadsForTheObjectMostAwayFromTheMonster) {
    struct Case {
        const char* Name;
        std::vector<glm::vec3> Objects;  // relative to the survivor; the monster is 3 ahead (+Z)
        glm::vec3 Expected;              // absolute
    };
    const glm::vec3 at(10, 0, 10);
    const std::vector<Case> cases = {
        {"every object within 5", {{2, 0, 0}, {0, 0, 3}, {-4.9f, 0, 0}}, {0, 0, 0}},
        {"the one straight behind",
         {{10, 0, 0}, {0, 0, 2}, {-8, 0, -8}, {0, 0, -10}},
         at + glm::vec3(0, 0, -10)},
        {"the first of equal angles", {{6, 0, -6}, {-6, 0, -6}}, at + glm::vec3(6, 0, -6)},
        {"no room", {}, {0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        auto shared = PublishHideAndSeek();
        std::vector<glm::vec3> objects;
        for (const glm::vec3& offset : test.Objects) objects.push_back(at + offset);
        if (!objects.empty()) shared->RoomProgressData.Room = MakeRoom(objects);
        Monster->SetPosition(at + glm::vec3(0, 0, 3));
        AIUnit survivor = MakeSurvivor(at, List(Retreat(5.0f)));
        ASSERT_NE(Current<SurvivorRetreatBehaviour>(survivor), nullptr);
        EXPECT_EQ(survivor.Agent->TargetPosition(), test.Expected);
    }
}

TEST_F(SurvivorTest, InteractingCountsUpOnTheUpdateThatTakesItPastInteractTime) {
    PublishHideAndSeek();
    constexpr float kStep = 0.25f;
    AIUnit survivor = MakeSurvivor({0, 0, 0}, List(Interact(2.0f)), kStep);
    EXPECT_EQ(survivor.Brain->CurrentBehaviour(), nullptr);  // no target in its first frame
    StepBy(kStep, 8);
    ASSERT_NE(Current<InteractPOIBehaviour>(survivor), nullptr);
    EXPECT_EQ(InteractIndex(survivor), 0);
    StepBy(kStep);  // the ninth update
    EXPECT_EQ(InteractIndex(survivor), 1);
    // Still within reach of its target, it starts over and counts up again nine updates on.
    StepBy(kStep, 8);
    EXPECT_EQ(InteractIndex(survivor), 1);
    StepBy(kStep);
    EXPECT_EQ(InteractIndex(survivor), 2);
}
