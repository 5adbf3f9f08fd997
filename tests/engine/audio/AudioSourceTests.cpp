// Audio sources on scene objects: playing on enable, one-shots beside the clip, stopping with the
// object, and the distance fade and direction of 3D sources.
#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/content/ContentTestSupport.h"
#include "engine/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::test;
using namespace content_test;

namespace {

class AudioSourceTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterContentTypes();
        AudioEngine::Open(AudioEngine::Output::Headless);
        WriteWav(content.Root() / "Quarter.wav", {8000, 1, 16, 2000});
        clip = AudioClip::Load("Quarter.wav");
        BootEmpty();
    }
    void TearDown() override {
        SceneTest::TearDown();
        AudioEngine::Close();
    }
    const std::vector<HeadlessAudioBackend::Play>& Plays() { return AudioEngine::Headless()->Plays(); }
    AudioSource* Source(const std::string& name, bool playOnAwake, glm::vec3 position = {}) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->GetTransform()->SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        source->Clip = clip;
        source->PlayOnAwake = playOnAwake;
        object->SetActive(true);
        return source;
    }

    TempContent content;
    AudioClip clip;
};

TEST_F(AudioSourceTest, PlaysOnEnableAndStopsWhenDisabledOrDestroyed) {
    AudioSource* source = Source("music", true);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].Clip, "Quarter.wav");
    EXPECT_TRUE(source->IsPlaying());
    Frame(4);
    EXPECT_FLOAT_EQ(source->Time(), 4 * kFrame);

    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);  // enabled again: plays from the start
    EXPECT_EQ(Plays().size(), 2u);
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);

    Object::DestroyImmediate(source->GetGameObject());
    EXPECT_EQ(AudioEngine::PlayingCount(), 0);
    EXPECT_GE(Plays()[1].StoppedAt, 0.0);

    AudioSource* quiet = Source("quiet", false);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(Plays().size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithIt) {
    AudioSource* source = Source("source", false);
    source->Volume = 0.5f;
    source->Play();
    Frame(8);
    source->PlayOneShot(clip, 0.5f);
    source->PlayOneShot(clip);
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_FLOAT_EQ(Plays()[1].Mix.Gain, 0.25f);
    EXPECT_FLOAT_EQ(Plays()[2].Mix.Gain, 0.5f);
    EXPECT_EQ(AudioEngine::PlayingCount(), 3);
    Frame(8);  // the clip ends, the one-shots go on
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    source->Volume = 1.0f;
    Frame();  // the source's volume reaches what plays
    EXPECT_FLOAT_EQ(Plays()[1].Mix.Gain, 0.5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioEngine::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, SpatialSourcesFadeWithDistanceAndTurnWithTheListener) {
    GameObject* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    struct Case {
        glm::vec3 Position;
        float Blend;
        float Gain;
        float Angle;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, 1.0f, 1.0f, 0.0f},     // inside MinDistance
        {{4, 0, 0}, 1.0f, 0.25f, 90.0f},      // to the right
        {{0, 0, -2}, 1.0f, 0.5f, 180.0f},     // behind
        {{-8, 0, 0}, 0.5f, 0.5625f, -90.0f},  // half placed: halfway between 1 and 1/8
        {{0, 0, 1000}, 1.0f, 0.01f, 0.0f},    // held from MaxDistance on
        {{3, 0, 0}, 0.0f, 1.0f, 0.0f},        // a plain 2D sound
    };
    for (const Case& c : cases) {
        AudioSource* source = Source("s", false, c.Position);
        source->SpatialBlend = c.Blend;
        source->MaxDistance = 100.0f;
        source->Play();
        const HeadlessAudioBackend::Play& play = Plays().back();
        EXPECT_NEAR(play.Mix.Gain, c.Gain, 1e-5) << c.Position.x << "," << c.Position.z;
        EXPECT_NEAR(play.Mix.Angle, c.Angle, 1e-3) << c.Position.x << "," << c.Position.z;
        Object::DestroyImmediate(source->GetGameObject());
    }

    // The listener turns 90 degrees to the right: a source ahead of the world is now to its left.
    AudioSource* ahead = Source("ahead", false, {0, 0, 4});
    ahead->SpatialBlend = 1.0f;
    ahead->Play();
    ears->GetTransform()->SetEulerAngles({0, 90, 0});
    Frame();
    EXPECT_NEAR(Plays().back().Mix.Angle, -90.0f, 1e-3);
    EXPECT_NEAR(Plays().back().Mix.Gain, 0.25f, 1e-5);

    // Without a listener a 3D source is heard as a plain one.
    Object::DestroyImmediate(ears);
    Frame();
    EXPECT_FLOAT_EQ(Plays().back().Mix.Gain, 1.0f);
    EXPECT_FALSE(Plays().back().Mix.Spatial);
}

TEST_F(AudioSourceTest, RealtimeDestroyCountsUnscaledTime) {
    GameObject* scaled = GameObject::Create("scaled");
    GameObject* realtime = GameObject::Create("realtime");
    ObjRef<GameObject> scaledRef(scaled), realtimeRef(realtime);
    Object::Destroy(scaled, 0.25f);
    Object::DestroyRealtime(realtime, 0.25f);
    Time::SetTimeScale(0.0f);
    Frame(15);
    EXPECT_TRUE(realtimeRef.Get());
    Frame();
    EXPECT_FALSE(realtimeRef.Get());  // 16 frames of 1/64 s after the request
    EXPECT_TRUE(scaledRef.Get());     // scaled time stands still
    Time::SetTimeScale(1.0f);
    Frame(16);
    EXPECT_FALSE(scaledRef.Get());
}

}  // namespace
