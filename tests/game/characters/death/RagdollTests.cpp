// Ragdolls through their systems on a small world: the knock refused while the character is
// young, the whole way down and up again (lying, blending the bones, standing up, animating) with
// its tags, the hold that keeps it down, the root that follows the hips over ground and over a
// void, the joints that follow the character's scale, the rigs the ragdoll cannot use, and the
// bone blend that takes the shorter way.
#include "../../SystemsTestSupport.h"
#include "../../world/ModeTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/characters/ragdoll/RagdollConfig.h"
#include "game/characters/ragdoll/RagdollHolder.h"
#include "game/characters/ragdoll/RagdollSystems.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/frame/ecs/EcsFactory.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// The settings' ground mask is 1, which is bit 0 and so layer 0. Limbs on layer 8 have the mask
// 256 and fall outside it, so a character lying down cannot take its own body for the ground.
constexpr int kLimbLayer = 8;

// Each bone has a single key at time 0, so a clip is one still pose held for its length. Clips
// differ in the height of the hips, while the chest stays 0.6 above them as in the rig.
AnimatorState Clip(std::string name, float length, bool loop, glm::vec3 hips, std::string next = "") {
    AnimatorState state;
    state.Name = std::move(name);
    state.Length = length;
    state.Loop = loop;
    state.Next = std::move(next);
    state.Bones = {BoneTrack{"Hips", {BoneKey{0.0f, hips, {1, 0, 0, 0}}}},
                   BoneTrack{"Hips/Chest", {BoneKey{0.0f, {0, 0.6f, 0}, {1, 0, 0, 0}}}}};
    return state;
}

// The pointers are borrowed from the scene and dangle once Root is destroyed, so tests that loop
// make a new rig each round.
struct Rig {
    GameObject* Root = nullptr;
    SmartRagdoll* Ragdoll = nullptr;
    Animator* Anim = nullptr;
    Transform* Hips = nullptr;
    Rigidbody* HipsBody = nullptr;
    CharacterJoint* Joint = nullptr;
    int Entity = -1;
};

// The fixture runs the stop and update systems in a fixed order, and the step counts in the tests
// depend on it. A knock changes the state at once, outside the systems; everything after that
// happens one step at a time.
class Ragdolls : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        PhysicsWorld::Instance().SetLayerCollisions(LayerCollisionMatrix{});
        // Ground on layer 0 only; the limbs' layer is not ground.
        Write("GameSettings.json", R"({"$type": "GameSettings", "RagdollConfig": {"$type": "RagdollConfig",
            "SmartRagdollLayer": 1, "DetectCollisionRagdollLayer": 1}})");
        AssetsManager::Reset();
        // Deleting the stop tag comes first, so a tag added by StopRagdollSystem lasts for the
        // rest of that run and up to the start of the next.
        Systems->DelHere<StopRagdollTag>();
        Systems->Add<StopRagdollSystem>();
        Systems->Add<StandInSystem>(
            [this](EcsSystems&) { StopTags = World().GetPool<StopRagdollTag>().Count(); });
        Systems->Add<UpdateSmartRagdollSystem>();
        // The hold is removed at the end of each run, so whoever wants the ragdoll kept down has
        // to add it again every frame.
        Systems->DelHere<LockExitRagdoll>();
        Systems->Init();
    }
    // A box-man of hips and chest: the holder and the animator on "Model" below the root.
    Rig Make(const std::string& name, glm::vec3 at, bool withHolder = true, bool withStandUp = true,
             RagdollType type = RagdollType::Humonoid) {
        Rig rig;
        rig.Root = GameObject::Create(name);
        rig.Root->GetTransform()->SetPosition(at);
        GameObject* model = GameObject::Create("Model");
        model->GetTransform()->SetParent(rig.Root->GetTransform(), false);
        rig.Anim = model->AddComponent<Animator>();
        rig.Anim->HipsBone = "Hips";
        rig.Anim->States = {Clip("Idle", 1.0f, true, {0, 1, 0})};
        // The hips are at 0.5 here and at 1 in "Idle", so the two poses can be told apart. At 64
        // steps a second the 0.5 s clip takes 32 steps and then goes on to "Idle".
        if (withStandUp) rig.Anim->States.push_back(Clip("StandUp", 0.5f, false, {0, 0.5f, 0}, "Idle"));
        if (withHolder) model->AddComponent<RagdollHolder>();
        GameObject* hips = GameObject::Create("Hips");
        hips->GetTransform()->SetParent(model->GetTransform(), false);
        hips->GetTransform()->SetLocalPosition({0, 1, 0});
        hips->SetLayer(kLimbLayer);
        hips->AddComponent<BoxCollider>()->SetSize({0.5f, 0.4f, 0.3f});
        rig.HipsBody = hips->AddComponent<Rigidbody>();
        GameObject* chest = GameObject::Create("Chest");
        chest->GetTransform()->SetParent(hips->GetTransform(), false);
        chest->GetTransform()->SetLocalPosition({0, 0.6f, 0});
        chest->SetLayer(kLimbLayer);
        chest->AddComponent<BoxCollider>()->SetSize({0.5f, 0.6f, 0.3f});
        chest->AddComponent<Rigidbody>();
        rig.Joint = chest->AddComponent<CharacterJoint>();
        rig.Joint->connectedBody = ObjRef<Rigidbody>(rig.HipsBody);
        // The chest box is 0.6 high, so this is its lower end. Seen from the hips the joint lies
        // at 0.6 - 0.3 = 0.3 above their centre.
        rig.Joint->anchor = {0, -0.3f, 0};
        rig.Ragdoll = rig.Root->AddComponent<SmartRagdoll>();
        rig.Ragdoll->_type = type;
        rig.Hips = hips->GetTransform();
        // Registration comes last, when hierarchy, clips and type are in place. Errors about an
        // unusable rig are logged inside Make, so a test must open its LogCapture before calling
        // it.
        EcsFactory::RegisterInEcs(rig.Root, World());
        rig.Entity = rig.Ragdoll->EcsEntity();
        return rig;
    }
    GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        // The box is 2 high and centred at -1, which puts its top at y = 0.
        g->GetTransform()->SetPosition({0, -1, 0});
        g->AddComponent<BoxCollider>()->SetSize({100, 2, 100});
        return g;
    }
    // What the knock's callers do: tag, then trigger.
    void Knock(const Rig& rig) {
        // An earlier knock may have left the tag on, so it is added only when missing.
        if (!World().GetPool<ActiveRagdollTag>().Has(rig.Entity))
            World().GetPool<ActiveRagdollTag>().Add(rig.Entity);
        rig.Ragdoll->TriggerRagdoll();
    }
    bool Active(const Rig& rig) { return World().GetPool<ActiveRagdollTag>().Has(rig.Entity); }

    size_t StopTags = 0;
};

}  // namespace

TEST_F(Ragdolls, AKnockWhileYoungIsRefusedAndALaterOneRunsTheWholeWayDownAndUp) {
    Ground();
    Rig rig = Make("Zombie", {0, 0, 0});
    for (int i = 0; i < 32; ++i) Step();  // 0.5 s old
    Knock(rig);
    EXPECT_EQ(rig.Ragdoll->CurrentState(), SmartRagdollState::Animate);
    EXPECT_TRUE(rig.HipsBody->IsKinematic());
    // The tag is there anyway; the next step finds the ragdoll able to animate and hands it back.
    EXPECT_TRUE(Active(rig));
    Step();
    EXPECT_FALSE(Active(rig));
    EXPECT_EQ(StopTags, 1u);
    Step();
    EXPECT_EQ(StopTags, 0u);

    // With the 34 steps already taken this makes 96, which is 1.5 s.
    for (int i = 0; i < 62; ++i) Step();  // 1.5 s old
    Knock(rig);
    EXPECT_EQ(rig.Ragdoll->CurrentState(), SmartRagdollState::Ragdoll);
    EXPECT_FALSE(rig.HipsBody->IsKinematic());
    EXPECT_FALSE(rig.Anim->Enabled());

    // Runs of each state, step by step, with the tags seen on the way.
    std::vector<std::pair<SmartRagdollState, int>> runs;
    int stepsActive = 0, stopAt = -1;
    // The way down and up takes 417 steps including the hand-back. The remaining steps would show
    // the character falling again.
    for (int i = 1; i <= 480; ++i) {
        Step();
        const SmartRagdollState s = rig.Ragdoll->CurrentState();
        // A new entry starts whenever the state changes, so a state that came back later would
        // count as another run.
        if (runs.empty() || runs.back().first != s) runs.emplace_back(s, 0);
        ++runs.back().second;
        if (Active(rig)) ++stepsActive;
        if (StopTags == 1 && stopAt < 0) stopAt = i;
    }
    ASSERT_GE(runs.size(), 4u);
    // 5 s are 320 steps, and the 320th already reports the next state, which leaves 319 for this
    // one.
    EXPECT_EQ(runs[0], std::make_pair(SmartRagdollState::Ragdoll, 319));        // 5 s from the knock
    EXPECT_EQ(runs[1], std::make_pair(SmartRagdollState::ResettingBones, 64));  // 1 s
    EXPECT_EQ(runs[2], std::make_pair(SmartRagdollState::StandingUp, 32));      // the whole "StandUp"
    EXPECT_EQ(runs[3].first, SmartRagdollState::Animate);
    EXPECT_EQ(runs.size(), 4u);
    // The update system switches to Animate after the stop system has had its turn, so the tag
    // stays on for one more step: 415 + 1 = 416. The stop system finds it in step 417, the number
    // checked next.
    EXPECT_EQ(stepsActive, 319 + 64 + 32 + 1);
    EXPECT_EQ(stopAt, 319 + 64 + 32 + 2);
    EXPECT_TRUE(rig.HipsBody->IsKinematic());
    EXPECT_TRUE(rig.Anim->Enabled());
    EXPECT_EQ(rig.Anim->CurrentStateName(), "Idle");
}

TEST_F(Ragdolls, HeldDownItStaysPastItsTimeAndStartsGettingUpInTheFirstFrameWithoutTheHold) {
    Ground();
    Rig rig = Make("Zombie", {0, 0, 0});
    for (int i = 0; i < 96; ++i) Step();
    Knock(rig);
    // 8 s is well past the 5 s a ragdoll normally lies. The time runs on during the hold, which is
    // why a single step without it is enough to start getting up.
    for (int i = 0; i < 512; ++i) {  // 8 s with the hold every frame
        World().GetPool<LockExitRagdoll>().Add(rig.Entity);
        Step();
        ASSERT_EQ(rig.Ragdoll->CurrentState(), SmartRagdollState::Ragdoll) << i;
    }
    Step();
    EXPECT_EQ(rig.Ragdoll->CurrentState(), SmartRagdollState::ResettingBones);
}

TEST_F(Ragdolls, TheLyingRootFollowsTheHipsDownToTheGroundOrKeepsTheirHeightOverAVoid) {
    for (const bool ground : {true, false}) {
        SCOPED_TRACE(ground);
        GameObject* floor = ground ? Ground() : nullptr;
        Rig rig = Make("Zombie", {3, 2, 0});
        for (int i = 0; i < 96; ++i) Step();
        Knock(rig);
        // In 20 steps, about 0.3 s, the body falls from its start. Over ground the root goes to
        // the surface at y = 0; over a void it takes the height of the hips.
        for (int i = 0; i < 20; ++i) Step();
        const glm::vec3 root = rig.Root->GetTransform()->Position();
        const glm::vec3 hips = rig.Hips->Position();
        EXPECT_NEAR(root.y, ground ? 0.0f : hips.y, 1e-3f);
        EXPECT_NEAR(root.x, hips.x, 1e-3f);  // the stand-up hips sit straight above the root
        // The objects go at once, because a floor left from the first round would turn the void of
        // the second into ground.
        Object::DestroyImmediate(rig.Root);
        if (floor) Object::DestroyImmediate(floor);
        Frame();
    }
}

TEST_F(Ragdolls, HipsStraightUpOrDownKeepTheHeading) {
    Rig rig = Make("Zombie", {0, 0, 0});
    for (int i = 0; i < 96; ++i) Step();
    Knock(rig);
    // Gravity is switched off on both bodies so that the hips keep the rotation set below and do
    // not topple during the step.
    rig.HipsBody->SetUseGravity(false);
    rig.Joint->OwnBody()->SetUseGravity(false);
    const glm::quat before = rig.Root->GetTransform()->Rotation();
    // At 0 and 180 degrees the hips' up axis is vertical and has no horizontal part to take a
    // heading from. Normalising that zero vector would spoil the root's rotation, so the old
    // heading must be kept.
    for (const float pitch : {0.0f, 180.0f}) {
        rig.Hips->SetRotation(glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)));
        Step();
        const glm::quat after = rig.Root->GetTransform()->Rotation();
        EXPECT_NEAR(glm::length(glm::vec4(after.x, after.y, after.z, after.w)), 1.0f, 1e-4f);
        // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(after, before)), 1.0f, 1e-4f);
    }
}

TEST_F(Ragdolls, JointsFollowTheCharactersScaleWhileItAnimates) {
    Rig rig = Make("Zombie", {0, 0, 0});
    const glm::vec3 anchor = rig.Joint->ConnectedAnchor();
    // Doubling a zero anchor would prove nothing, so the test first makes sure there is something
    // to scale.
    ASSERT_NE(anchor, glm::vec3(0.0f));
    rig.Root->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    Step();
    const glm::vec3 doubled = rig.Joint->ConnectedAnchor();
    EXPECT_NEAR(doubled.y, anchor.y * 2.0f, 1e-5f);
    EXPECT_NEAR(doubled.x, anchor.x * 2.0f, 1e-5f);
}

TEST_F(Ragdolls, RigsItCannotUseLogAndNeverGoLimp) {
    struct Case {
        const char* Name;
        bool Holder;
        RagdollType Type;
        const char* Logged;
    };
    const Case cases[] = {
        {"Zombie", false, RagdollType::Humonoid, "Not Found RagdollHolder. Name = Zombie"},
        {"Puppet", true, RagdollType::Generic, "_hipsBoneTransform is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LogCapture capture;
        Rig rig = Make(c.Name, {0, 0, 0}, c.Holder, true, c.Type);
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.Logged));
        EXPECT_FALSE(rig.Ragdoll->HasRagdoll());
        for (int i = 0; i < 96; ++i) Step();
        // At 1.5 s the rig is old enough, so age cannot be the reason for the refusal.
        Knock(rig);
        for (int i = 0; i < 4; ++i) Step();
        EXPECT_EQ(rig.Ragdoll->CurrentState(), SmartRagdollState::Animate);
        // The kinematic check applies only to the rig with a holder; without one just the state is
        // checked.
        EXPECT_TRUE(rig.HipsBody->IsKinematic() || !c.Holder);
        Object::DestroyImmediate(rig.Root);
    }
}

TEST_F(Ragdolls, WithoutAStandUpClipTheBlendKeepsTheBonesWhereTheyLie) {
    LogCapture capture;
    Rig rig = Make("Zombie", {0, 0, 0}, true, false);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(rig.Ragdoll->HasRagdoll());
    for (int i = 0; i < 96; ++i) Step();
    Knock(rig);
    rig.HipsBody->SetUseGravity(false);
    rig.Joint->OwnBody()->SetUseGravity(false);
    // The hips are moved away from the animated pose at (0, 1, 0), so a blend towards it would be
    // visible.
    rig.Hips->SetLocalPosition({0.3f, 0.7f, 0.1f});
    while (rig.Ragdoll->CurrentState() == SmartRagdollState::Ragdoll) Step();
    const glm::vec3 lying = rig.Hips->LocalPosition();
    // The blend takes 64 steps, so after 30 it is still running and nearly half done. A wrong
    // target would have moved the hips far beyond the tolerance by now.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(rig.Ragdoll->CurrentState(), SmartRagdollState::ResettingBones);
    EXPECT_NEAR(glm::length(rig.Hips->LocalPosition() - lying), 0.0f, 1e-3f);
}

TEST(RagdollBoneBlend, TakesTheShorterWayAndNeverMakesAZeroRotation) {
    const glm::quat turned = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* Name;
        glm::quat From, To;
        float T, Degrees;
    };
    // Half of 40 degrees is 20, whichever sign the target has. Halfway between a rotation and its
    // negation a plain mix adds up to zero, which cannot be normalised; turning one sign round
    // first keeps the 40 degrees.
    const Case cases[] = {
        {"same hemisphere", glm::quat(1, 0, 0, 0), turned, 0.5f, 20.0f},
        {"opposite hemisphere", glm::quat(1, 0, 0, 0), -turned, 0.5f, 20.0f},
        {"a rotation and its negation", turned, -turned, 0.5f, 40.0f},
        {"the end", glm::quat(1, 0, 0, 0), -turned, 1.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const glm::quat q = BlendRotation(c.From, c.To, c.T);
        EXPECT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
        // With a negative w the angle is read the long way, 320 degrees for a turn of 40, so the
        // sign is turned first.
        EXPECT_NEAR(glm::degrees(glm::angle(q.w < 0 ? -q : q)), c.Degrees, 0.01f);
    }
}
