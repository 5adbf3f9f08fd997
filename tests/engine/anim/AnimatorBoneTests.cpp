// Bone poses of the animator: a state's keyframes are written onto the bones below the animator's
// object while it plays and is enabled, a named state can be sampled at a time without playing it,
// and the humanoid hips are found by their path.
#include "AnimatorTestSupport.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::test;

namespace {

const glm::quat kTurned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

BoneTrack Track(std::string path, std::vector<BoneKey> keys) {
    return BoneTrack{std::move(path), std::move(keys)};
}

class AnimatorBones : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        Root = GameObject::Create("Rig");
        Hips = GameObject::Create("Hips")->GetTransform();
        Hips->SetParent(Root->GetTransform(), false);
        Arm = GameObject::Create("Arm")->GetTransform();
        Arm->SetParent(Hips, false);
        Anim = Root->AddComponent<Animator>();
        AnimatorState move = State("Move", 1.0f, false);
        move.Bones = {Track("Hips", {{0.0f, {0, 1, 0}, {1, 0, 0, 0}}, {1.0f, {0, 3, 0}, {1, 0, 0, 0}}}),
                      Track("Hips/Arm", {{0.0f, {1, 0, 0}, {1, 0, 0, 0}}, {1.0f, {1, 0, 0}, kTurned}}),
                      Track("Hips/Missing", {{0.0f, {5, 5, 5}, {1, 0, 0, 0}}})};
        AnimatorState still = State("Still", 1.0f, true);
        Anim->States = {move, still};
    }
    GameObject* Root = nullptr;
    Transform* Hips = nullptr;
    Transform* Arm = nullptr;
    Animator* Anim = nullptr;
};

}  // namespace

TEST_F(AnimatorBones, APlayingStateWritesItsBlendedKeysOntoTheBonesOnlyWhileEnabled) {
    Frame(32);  // half-way through Move
    EXPECT_NEAR(Hips->LocalPosition().y, 2.0f, 1e-4f);
    const float turned = glm::degrees(glm::angle(Arm->LocalRotation()));
    EXPECT_NEAR(turned, 45.0f, 0.01f);

    Anim->SetEnabled(false);
    Hips->SetLocalPosition({0.0f, -7.0f, 0.0f});
    Frame(8);
    EXPECT_EQ(Hips->LocalPosition().y, -7.0f);  // a switched-off animator leaves the pose alone

    Anim->SetEnabled(true);
    Frame(40);  // past the end: the last key holds
    EXPECT_NEAR(Hips->LocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(AnimatorBones, AStateWithoutBonesLeavesThemWhereTheyAre) {
    Anim->Play("Still");
    Hips->SetLocalPosition({0.0f, 9.0f, 0.0f});
    Frame(10);
    EXPECT_EQ(Hips->LocalPosition().y, 9.0f);
}

TEST_F(AnimatorBones, SamplingANamedStatePosesTheBonesWithoutPlayingIt) {
    Anim->Play("Still");
    Frame(3);
    ASSERT_TRUE(Anim->SampleState("Move", 0.25f));
    EXPECT_NEAR(Hips->LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(Arm->LocalRotation())), 22.5f, 0.01f);
    EXPECT_EQ(Anim->CurrentStateName(), "Still");
    EXPECT_NEAR(Anim->NormalizedTime(), 3.0f / 64.0f, 1e-5f);

    Hips->SetLocalPosition({0.0f, 4.0f, 0.0f});
    EXPECT_FALSE(Anim->SampleState("NoSuchState", 0.0f));
    EXPECT_EQ(Hips->LocalPosition().y, 4.0f);
}

TEST_F(AnimatorBones, TheHipsAreFoundByTheirPathBelowTheAnimator) {
    EXPECT_EQ(Anim->HipsTransform(), nullptr);  // no path set
    Anim->HipsBone = "Hips";
    EXPECT_EQ(Anim->HipsTransform(), Hips);
    Anim->HipsBone = "Hips/Arm";
    EXPECT_EQ(Anim->HipsTransform(), Arm);
    Anim->HipsBone = "Pelvis";
    EXPECT_EQ(Anim->HipsTransform(), nullptr);
}
