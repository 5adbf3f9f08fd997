// Step sounds through the footstep system: the rhythm on the ground and in water, what locks the
// steps of a character (no input, in the air) and of a vehicle (no driver, too slow), and the
// clip order. The character's sensor results and input velocity are set by hand each frame.
#include "../SystemsTestSupport.h"
#include "../VehicleTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Random.h"
#include "game/GameTestSupport.h"
#include "game/characters/footsteps/FootstepComponents.h"
#include "game/characters/footsteps/FootstepSystem.h"
#include "game/characters/movement/CharacterMovement.h"
#include "game/combat/vehicles/Vehicle.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/SharedData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class Footsteps : public GameSystemsTest {
protected:
    void SetUp() override {
        GameSystemsTest::SetUp();
        AudioEngine::Open(AudioEngine::Output::Headless);
        for (const char* clip : {"Step0", "Step1", "Step2", "Swim0", "Swim1"})
            engine::test::WriteWav(Root / "Audio" / (std::string(clip) + ".wav"), {8000, 1, 16, 400});
        Systems->Add<FootstepSystem>();
        Systems->Init();
    }
    void TearDown() override {
        AudioEngine::Close();
        GameSystemsTest::TearDown();
    }

    // Adds the step sounds to an object and registers it; `interval` on the ground, `swim` in water.
    FootstepComponent* AddFootsteps(GameObject* object, float interval, float swim, bool random = false) {
        auto* source = object->AddComponent<AudioSource>();
        source->PlayOnAwake = false;
        auto* footstep = object->AddComponent<FootstepComponent>();
        footstep->DefaultInterval = interval;
        footstep->SwimInterval = swim;
        footstep->RandomClips = random;
        for (const char* clip : {"Audio/Step0.wav", "Audio/Step1.wav", "Audio/Step2.wav"})
            footstep->DefaultClips.push_back(AudioClip::Load(clip));
        for (const char* clip : {"Audio/Swim0.wav", "Audio/Swim1.wav"})
            footstep->SwimClips.push_back(AudioClip::Load(clip));
        footstep->AudioSource = source;
        EcsFactory::RegisterInEcs(object, *Shared->World);
        return footstep;
    }
    FootstepComponent* AddCharacter(float interval = 0.5f, float swim = 0.5f, bool random = false) {
        GameObject* body = GameObject::Create("character");
        Sensor = body->AddComponent<CharacterMovementSensor>();
        Movement = body->AddComponent<CharacterMovement>();
        return AddFootsteps(body, interval, swim, random);
    }

    // What the sensor and the controller left for this frame.
    void Walking(glm::vec3 input = {0, 0, 5}) { Set(true, false, input); }
    void Standing() { Set(true, false, glm::vec3(0.0f)); }
    void Airborne(glm::vec3 input = {0, 0, 5}) { Set(false, false, input); }
    void Swimming(glm::vec3 input = {0, 0, 3}) { Set(false, true, input); }
    void Set(bool grounded, bool water, glm::vec3 input) {
        Sensor->IsGrounded = grounded;
        Sensor->InWater = water;
        Movement->SavedMovementVelocity = input;
    }

    // Runs frames and returns the 1-based frame numbers in which a clip started, with the clips.
    struct Heard {
        std::vector<int> Frames;
        std::vector<std::string> Clips;
    };
    Heard Run(int frames) {
        Heard heard;
        for (int i = 0; i < frames; ++i) {
            const size_t before = Plays().size();
            Frame();
            Systems->Run();
            ++_frame;
            for (size_t p = before; p < Plays().size(); ++p) {
                heard.Frames.push_back(_frame);
                heard.Clips.push_back(Plays()[p].Clip);
            }
        }
        return heard;
    }
    static const std::vector<HeadlessAudioBackend::Play>& Plays() { return AudioEngine::Headless()->Plays(); }

    CharacterMovementSensor* Sensor = nullptr;
    CharacterMovement* Movement = nullptr;

private:
    int _frame = 0;
};

}  // namespace

TEST_F(Footsteps, ClipsInTurnPlayInOrderAndWrapAround) {
    FootstepComponent* footstep = AddCharacter(0.25f);
    Walking();
    const Heard heard = Run(64);
    EXPECT_EQ(heard.Frames, (std::vector<int>{1, 17, 33, 49}));
    EXPECT_EQ(heard.Clips, (std::vector<std::string>{"Audio/Step0.wav", "Audio/Step1.wav", "Audio/Step2.wav",
                                                     "Audio/Step0.wav"}));
    EXPECT_EQ(footstep->PlayClipCount, 4);
}

TEST_F(Footsteps, AStepSoundsAtOnceWhenStartingToMoveThenEveryInterval) {
    FootstepComponent* footstep = AddCharacter(0.25f, 0.75f);
    Standing();
    EXPECT_TRUE(Run(100).Frames.empty());
    EXPECT_TRUE(footstep->Locked);

    Walking();
    EXPECT_EQ(Run(40).Frames, (std::vector<int>{101, 117, 133}));
    EXPECT_FALSE(footstep->Locked);

    // The timer keeps running down while standing: a short stop waits out the step in progress,
    // a long one lets the next step sound as soon as the character moves again.
    Standing();
    Run(4);  // frames 141..144, the next step was due at 149
    Walking();
    EXPECT_EQ(Run(10).Frames, (std::vector<int>{149}));
    Standing();
    Run(30);
    Walking();
    EXPECT_EQ(Run(1).Frames, (std::vector<int>{185}));
}

TEST_F(Footsteps, WhatLocksTheStepsOfACharacter) {
    struct Case {
        const char* Name;
        bool Grounded;
        bool Water;
        glm::vec3 Input;
        std::vector<int> Frames;
        const char* FirstClip;
    };
    const Case cases[] = {
        {"walking", true, false, {0, 0, 5}, {1, 33}, "Audio/Step0.wav"},
        // Pushing against a wall: the body stands still but the input walks.
        {"walking into a wall", true, false, {3, 0, 0}, {1, 33}, "Audio/Step0.wav"},
        {"creeping just above the threshold", true, false, {0.23f, 0, 0}, {1, 33}, "Audio/Step0.wav"},
        {"creeping below the threshold", true, false, {0.22f, 0, 0}, {}, nullptr},
        {"joystick released", true, false, {0, 0, 0}, {}, nullptr},
        {"jumping or falling", false, false, {0, 0, 5}, {}, nullptr},
        {"swimming", false, true, {0, 0, 3}, {1, 49}, "Audio/Swim0.wav"},
        {"floating still", false, true, {0, 0, 0}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AudioEngine::Headless()->ClearPlays();
        FootstepComponent* footstep = AddCharacter(0.5f, 0.75f);
        Set(c.Grounded, c.Water, c.Input);
        // The body's own motion does not count: only the input velocity.
        Movement->Momentum = {0, -8, 0};
        Movement->SavedVelocity = c.Input + glm::vec3(0, -8, 0);
        std::vector<int> frames;
        for (int frame = 1; frame <= 64; ++frame) {
            const size_t before = Plays().size();
            Frame();
            Systems->Run();
            if (Plays().size() > before) frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.Frames);
        EXPECT_EQ(footstep->IsSwim, c.Water);
        if (c.FirstClip) {
            ASSERT_FALSE(Plays().empty());
            EXPECT_EQ(Plays()[0].Clip, c.FirstClip);
        }
        Object::DestroyImmediate(footstep->GetGameObject());
    }
}

TEST_F(Footsteps, SwimStrokesUseTheSwimClipsAtTheSwimInterval) {
    AddCharacter(0.25f, 0.75f);
    Swimming();
    const Heard inWater = Run(97);
    EXPECT_EQ(inWater.Frames, (std::vector<int>{1, 49, 97}));
    EXPECT_EQ(inWater.Clips,
              (std::vector<std::string>{"Audio/Swim0.wav", "Audio/Swim1.wav", "Audio/Swim0.wav"}));

    // Out of the water onto the shore: the stroke in progress is waited out, then steps follow;
    // the count goes on across both lists.
    Walking();
    const Heard ashore = Run(64);
    EXPECT_EQ(ashore.Frames, (std::vector<int>{145, 161}));
    EXPECT_EQ(ashore.Clips, (std::vector<std::string>{"Audio/Step0.wav", "Audio/Step1.wav"}));
}

TEST_F(Footsteps, RandomClipsArePickedThroughTheGamesRandomSource) {
    AddCharacter(0.25f, 0.5f, true);
    Walking();
    Random::Seed(1234);
    const Heard heard = Run(16 * 20);
    ASSERT_EQ(heard.Clips.size(), 20u);
    Random::Seed(1234);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back("Audio/Step" + std::to_string(Random::RangeInt(0, 3)) + ".wav");
    EXPECT_EQ(heard.Clips, expected);
}

TEST_F(Footsteps, WithoutClipsTheRhythmRunsSilently) {
    FootstepComponent* footstep = AddCharacter(0.25f);
    footstep->DefaultClips.clear();
    Walking();
    EXPECT_TRUE(Run(49).Frames.empty());
    EXPECT_EQ(footstep->PlayClipCount, 0);
    EXPECT_FLOAT_EQ(footstep->Timer, 0.25f);  // set again by the silent step of frame 49
    Run(15);
    EXPECT_FLOAT_EQ(footstep->Timer, 0.25f - 15 * engine::test::kFrame);
}

TEST_F(Footsteps, AVehicleStepsOnlyWhileDrivenFasterThanACrawl) {
    struct Case {
        bool Driven;
        float Speed;
        std::vector<int> Frames;
    };
    const Case cases[] = {
        {true, 10.0f, {1, 17}}, {true, 0.06f, {1, 17}}, {true, 0.05f, {}},
        {true, 0.0f, {}},       {false, 10.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "driven " << c.Driven << ", speed " << c.Speed);
        GameObject* car = GameObject::Create("car");
        auto* vehicle = car->AddComponent<TestVehicle>();
        vehicle->Driven = c.Driven;
        vehicle->CurrentSpeed = c.Speed;
        FootstepComponent* footstep = AddFootsteps(car, 0.25f, 0.5f);
        std::vector<int> frames;
        for (int frame = 1; frame <= 32; ++frame) {
            const size_t before = Plays().size();
            Frame();
            Systems->Run();
            if (Plays().size() > before) frames.push_back(frame);
        }
        EXPECT_EQ(frames, c.Frames);
        EXPECT_EQ(footstep->Locked, c.Frames.empty());
        Object::DestroyImmediate(car);
    }
}
