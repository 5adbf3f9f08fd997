// Sound activators start each of their sources once, in order, in the first frame after they
// joined the world; the selection highlight tints every renderer of an object and its children
// while asked for each frame and gives back the exact former colours one frame after.
#include "../hazards/HazardTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/sceneobjects/SelectableSystem.h"
#include "game/world/sceneobjects/SoundActivatorSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

// Exercises two small systems, one that starts an activator's audio sources and one that tints
// objects under selection. The sound fixture opens a headless audio engine and writes its clips to
// disk, so a test can read the list of started plays instead of listening. The selection fixture
// feeds the system a SelectRequest per frame through SelectFrame and reads material colours back.
// In both, an object takes part only after EcsFactory::RegisterInEcs has put it in the world.
class SoundActivators : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        AudioEngine::Open(AudioEngine::Output::Headless);
        for (const char* clip : {"Loop", "Chime", "Hum"})
            engine::test::WriteWav(Root / "Audio" / (std::string(clip) + ".wav"), {8000, 1, 16, 4000});
        Systems->Add<SoundActivatorSystem>();
        Systems->Init();
    }
    void TearDown() override {
        // The scene goes down while the audio engine is still open, the reverse of the order in
        // SetUp.
        HazardTest::TearDown();
        AudioEngine::Close();
    }
    static const std::vector<HeadlessAudioBackend::Play>& Plays() { return AudioEngine::Headless()->Plays(); }
};

// A request lives for one frame because DelHere runs behind SelectableSystem. Holding a selection
// therefore means adding the request before every frame, which SelectFrame does when `request` is
// true.
class Selection : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Systems->Add<SelectableSystem>();
        // The pipeline deletes every request right after the system.
        Systems->DelHere<SelectRequest>();
        Systems->Init();
    }
    static Renderer* Painted(GameObject* object, Color color) {
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->GetMaterial()->SetColor(color);
        return renderer;
    }
    void SelectFrame(int entity, bool request) {
        if (request) World().GetPool<SelectRequest>().Add(entity);
        RunFrame();
    }
};

}  // namespace

TEST_F(SoundActivators, EachSourceStartsOnceInOrder) {
    GameObject* object = GameObject::Create("Machine");
    std::vector<ObjRef<AudioSource>> sources;
    for (const char* clip : {"Audio/Loop.wav", "Audio/Chime.wav", "Audio/Hum.wav"}) {
        GameObject* holder = GameObject::Create(clip);
        holder->GetTransform()->SetParent(object->GetTransform(), false);
        auto* source = holder->AddComponent<AudioSource>();
        // With this off, the activator is the only thing left that can start the source, so each
        // recorded play is its doing.
        source->PlayOnAwake = false;
        source->Loop = std::string(clip) == "Audio/Loop.wav";
        source->Clip = AudioClip::Load(clip);
        sources.emplace_back(source);
    }
    // Listed in another order than the objects: the list's order counts.
    std::swap(sources[0], sources[2]);
    auto* activator = object->AddComponent<SoundActivator>();
    activator->AudioSources() = sources;
    AudioEngine::Headless()->ClearPlays();
    RunFrame();
    EXPECT_TRUE(Plays().empty()) << "nothing plays before it joins the world";
    EcsFactory::RegisterInEcs(object, World());
    // Twenty frames leave room for an unwanted restart, which would show up as a fourth play.
    for (int i = 0; i < 20; ++i) RunFrame();
    std::vector<std::string> clips;
    for (const auto& play : Plays()) clips.push_back(play.Clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"Audio/Hum.wav", "Audio/Chime.wav", "Audio/Loop.wav"}));
    EXPECT_TRUE(activator->IsInit);
    EXPECT_TRUE(sources[2]->IsPlaying()) << "the looping source goes on";
}

TEST_F(Selection, ARequestEachFrameTintsEveryRendererAndOneFrameWithoutRestoresTheExactColours) {
    GameObject* crate = GameObject::Create("Crate");
    GameObject* lid = GameObject::Create("Lid");
    lid->GetTransform()->SetParent(crate->GetTransform(), false);
    // The two colours differ in each channel, alpha included, so mixing them up on restore or
    // losing the alpha would be noticed.
    const Color body{0.2f, 0.4f, 0.6f, 0.8f};
    const Color top{0.9f, 0.7f, 0.5f, 0.3f};
    Renderer* bodyRenderer = Painted(crate, body);
    Renderer* lidRenderer = Painted(lid, top);
    // Starts with the same colour as the crate but is not its child, so it shows that the tint
    // follows the hierarchy.
    Renderer* other = Painted(GameObject::Create("Bystander"), body);
    // Only the parent carries Selectable; the lid is reached as its child.
    auto* selectable = crate->AddComponent<game::Selectable>();
    EcsFactory::RegisterInEcs(crate, World());
    const int entity = selectable->EcsEntity();
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};

    for (int i = 0; i < 3; ++i) {
        SelectFrame(entity, true);
        EXPECT_EQ(bodyRenderer->GetMaterial()->GetColor(), red);
        EXPECT_EQ(lidRenderer->GetMaterial()->GetColor(), red);
        EXPECT_TRUE(World().GetPool<Selected>().Has(entity));
    }
    // One entry per renderer after three tinted frames. Remembering again on the second frame
    // would store red as the former colour, and the restore would then bring back red.
    EXPECT_EQ(selectable->dic.size(), 2u) << "the colours are remembered once, not each frame";
    EXPECT_EQ(other->GetMaterial()->GetColor(), body) << "only the selected object is tinted";
    SelectFrame(entity, false);
    EXPECT_EQ(bodyRenderer->GetMaterial()->GetColor(), body);
    EXPECT_EQ(lidRenderer->GetMaterial()->GetColor(), top);
    EXPECT_FALSE(World().GetPool<Selected>().Has(entity));
    // The emptied map lets the next selection remember the colours anew.
    EXPECT_TRUE(selectable->dic.empty());
    SelectFrame(entity, true);
    EXPECT_EQ(lidRenderer->GetMaterial()->GetColor(), red) << "it can be selected again";
}

TEST_F(Selection, ARequestOnAnObjectThatCannotBeSelectedIsDropped) {
    GameObject* plain = GameObject::Create("Plain");
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    Renderer* renderer = Painted(plain, grey);
    // Without a Selectable there is no component to ask for the entity, so the test makes one and
    // registers the object under it.
    const int entity = World().NewEntity();
    EcsFactory::RegisterInEcs(plain, World(), entity);
    SelectFrame(entity, true);
    EXPECT_EQ(renderer->GetMaterial()->GetColor(), grey);
    EXPECT_FALSE(World().GetPool<Selected>().Has(entity));
    EXPECT_FALSE(World().GetPool<SelectRequest>().Has(entity));
}
