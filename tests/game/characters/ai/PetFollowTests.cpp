// A pet following the player: 30 away (teleport 20, stop 2) it is put exactly 2 from the player
// on its own side and walks on; within 2 it stands with nothing to play and follows again as soon
// as the player walks off; a player that is gone (a respawn) is looked up again.
#include "BehaviourTestSupport.h"
#include "game/characters/ai/behaviours/Pet_FollowBehaviour.h"
#include "game/characters/units/UnitBrainSystems.h"
#include "game/characters/unitspawn/SpawnUnitsSystem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class PetFollowTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        Systems->Add<SpawnUnitsSystem>();
        Systems->DelHere<SpawnUnitObjectData>();
        Systems->Add<UpdateUnitBrainsSystem>();
        Systems->Init();
    }
    static Player* MakePlayer(glm::vec3 at) {
        GameObject* object = GameObject::Create("Player");
        object->GetTransform()->SetPosition(at);
        return object->AddComponent<Player>();
    }
    AIUnit MakePet(glm::vec3 at) {
        AIUnitPlan plan{.Name = "Pet", .Position = at, .Attacks = {}};
        auto follow = std::make_unique<AI::Behaviours::Pet_Follow>();
        follow->RunTriggerName = "Run";
        follow->Speed = 4.0f;
        plan.Behaviours.push_back(std::move(follow));
        return MakeAIUnit(std::move(plan));
    }
    static float Distance(const AIUnit& pet, const Player& player) {
        return glm::length(pet.Body()->Position() - player.Transform()->Position());
    }
};

}  // namespace

TEST_F(PetFollowTest, AFarPetLandsStopDistanceFromThePlayerOnItsOwnSideThenWalks) {
    Player* player = MakePlayer({1, 0, 1});
    // 30 away, partly above the player: it lands level with the player.
    AIUnit pet = MakePet(glm::vec3(1, 0, 1) + glm::vec3(18, 0, 24) + glm::vec3(0, 3, 0));
    ASSERT_NE(Current<Pet_FollowBehaviour>(pet), nullptr);
    const glm::vec3 landed = pet.Body()->Position();
    EXPECT_NEAR(glm::length(landed - glm::vec3(1, 0, 1)), 2.0f, 1e-5f);
    EXPECT_NEAR(landed.x, 1.0f + 2.0f * 0.6f, 1e-5f);
    EXPECT_NEAR(landed.z, 1.0f + 2.0f * 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(pet.Agent->Speed, 4.0f);
    EXPECT_EQ(pet.Agent->TargetPosition(), glm::vec3(1, 0, 1));
    EXPECT_EQ(pet.Agent->MoveRequests, 1);

    // It walks from there: one frame later it is nearer than the stop distance and stops.
    Step();
    EXPECT_NEAR(Distance(pet, *player), 2.0f - 4.0f / 64, 1e-4f);
    EXPECT_EQ(pet.Brain->CurrentBehaviour(), nullptr);
    EXPECT_EQ(pet.Agent->Stops, 1);
}

TEST_F(PetFollowTest, APetWithNothingToPlayFollowsAgainOnceThePlayerWalksOff) {
    Player* player = MakePlayer({0, 0, 0});
    AIUnit pet = MakePet({0, 0, 1});
    EXPECT_EQ(pet.Brain->CurrentBehaviour(), nullptr);
    Step(3);
    EXPECT_EQ(pet.Brain->CurrentBehaviour(), nullptr);
    player->Transform()->SetPosition({0, 0, 10});
    Step();
    EXPECT_NE(Current<Pet_FollowBehaviour>(pet), nullptr);
    EXPECT_EQ(pet.Agent->TargetPosition(), glm::vec3(0, 0, 10));
    // Ten away is short of the teleport distance: it walks.
    EXPECT_LT(pet.Body()->Position().z, 1.1f);
}

TEST_F(PetFollowTest, APlayerThatIsGoneIsLookedUpAgain) {
    Player* first = MakePlayer({0, 0, 0});
    AIUnit pet = MakePet({0, 0, 5});
    ASSERT_NE(Current<Pet_FollowBehaviour>(pet), nullptr);
    Object::Destroy(first->GetGameObject());
    Step();  // the first player is gone at that frame's end
    EXPECT_EQ(pet.Brain->CurrentBehaviour(), nullptr);
    MakePlayer({0, 0, 40});
    Step();
    ASSERT_NE(Current<Pet_FollowBehaviour>(pet), nullptr);
    EXPECT_EQ(pet.Agent->TargetPosition(), glm::vec3(0, 0, 40));
    // 35 away: put 2 short of the new player, on the side it came from.
    EXPECT_NEAR(pet.Body()->Position().z, 38.0f, 1e-4f);
}
