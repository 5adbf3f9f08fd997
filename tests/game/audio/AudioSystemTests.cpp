// The audio system in the running worlds: sound requests played from the audio table, the music
// and sound switches on the mixer, and the life of one-shot sound objects.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "game/frame/save/GameState.h"
#include "game/services/audio/AudioConfig.h"
#include "game/services/audio/AudioSystem.h"
#include "game/services/audio/Sound.h"
#include "game/world/ModeTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::Audio;
using namespace game::test;

namespace {

// Runs sound requests and volume switches through booted game worlds and reads the outcome from a
// headless audio backend. The fixture writes a small audio table, mixer and sound template as
// content; a test adds a SpawnSound component to the world, runs a frame, and then looks at the
// recorded plays, the live Sound objects and the mixer parameters. The switches live in the saved
// state and reach the mixer only when the audio system runs, so a frame has to pass between a
// change and its check. A last fixture loads the shipped audio content instead. Frames last 1/64
// s, so 16 of them make up the quarter second.
constexpr int kQuarterFrames = 16;  // Quarter.wav lasts 0.25 s

class AudioSystemTest : public ModeTest {
protected:
    void SetUp() override {
        ModeTest::SetUp();
        AudioEngine::Open(AudioEngine::Output::Headless);
        // 2000 samples at 8000 per second give 0.25 s, and the 4000 of the next file give 0.5 s.
        // The different lengths and names let a test tell which clip was played.
        engine::test::WriteWav(Root / "Audio/Quarter.wav", {8000, 1, 16, 2000});
        engine::test::WriteWav(Root / "Audio/Half.wav", {8000, 1, 16, 4000});
        Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
            "AudioConfig": {"$asset": "Audio/AudioConfig"}})");
        // The names exposed here must match the VolumeParameter of the two groups below, since
        // that is how a switch reaches the sounds of a group.
        Write("Audio/Mixer.json",
              R"({"$type": "AudioMixer", "ExposedParameters": ["MusicVolume", "SoundsVolume"]})");
        Write(
            "Audio/Music.json",
            R"({"$type": "AudioMixerGroup", "Mixer": {"$asset": "Audio/Mixer"}, "VolumeParameter": "MusicVolume"})");
        Write(
            "Audio/Sounds.json",
            R"({"$type": "AudioMixerGroup", "Mixer": {"$asset": "Audio/Mixer"}, "VolumeParameter": "SoundsVolume"})");
        // PlayOnAwake is off so that a copy of the template makes no sound of its own; the clip
        // comes from the table entry.
        Write("Audio/Sound.json", R"({"name": "Sound", "components": [
            {"$type": "AudioSource", "PlayOnAwake": false}, {"$type": "Sound"}]})");
        // The table holds edge cases on purpose: "Hit" appears twice with different clips and
        // volumes, and "Silent" has no clip. Tests refer to entries by index, so their order
        // matters.
        Write("Audio/AudioConfig.json", R"({"$type": "AudioConfig",
            "Mixer": {"$asset": "Audio/Mixer"}, "SoundGroup": {"$asset": "Audio/Sounds"},
            "SoundPrefab": {"$template": "Audio/Sound", "$comp": "Sound"},
            "PlayerGetDamageSoundDataType": "Hit",
            "SoundDatas": [
                {"Id": "Hit", "Clip": "Audio/Quarter.wav", "Volume": 0.5},
                {"Id": "Hit", "Clip": "Audio/Half.wav"},
                {"Id": "Silent", "Clip": null},
                {"Id": "Boom", "Clip": "Audio/Half.wav"}]})");
        // The lobby scene, with the music the content puts there.
        Source->Add("Lobby", [](Scene& s) {
            GameObject* music = GameObject::Create("Music", &s);
            auto* source = music->AddComponent<AudioSource>();
            source->Clip = AudioClip::Load("Audio/Half.wav");
            source->Loop = true;
            source->OutputAudioMixerGroup = Content::Load<AudioMixerGroup>("Audio/Music");
            GameObject* data = GameObject::Create("SceneData", &s);
            auto* sceneData = data->AddComponent<LobbySceneData>();
            GameObject* entry = GameObject::Create("Lobby", &s);
            // The object stays inactive while its component is filled in, so that Lobby does not
            // wake before it has its scene data.
            entry->SetActive(false);
            entry->AddComponent<Lobby>()->_sceneData = sceneData;
            entry->SetActive(true);
        });
    }
    void TearDown() override {
        // The worlds go down first, while the audio engine their sources play on is still open.
        ModeTest::TearDown();
        AudioEngine::Close();
    }

    // Boots Kelto with a sounds parent in its scene data; returns the scene's world.
    EcsWorld& BootWithSoundsParent() {
        auto* game = Boot<Kelto_Game>(kKeltoScene);
        EXPECT_NE(game, nullptr);
        // The parent is attached after the boot but before the first request, so the sounds made
        // later can be found under it.
        soundsParent = GameObject::Create("Sounds");
        Object::FindObjectOfType<Kelto_SceneData>()->_soundsParent = soundsParent->GetTransform();
        return game->UpdateSystems()->GetWorld();
    }
    // A request is an entity of its own with a SpawnSound component. Nothing happens until the
    // next frame runs the pipeline, which plays it and then deletes the component.
    static void Request(EcsWorld& world, const char* type) {
        world.GetPool<SpawnSound>().Add(world.NewEntity()).DataType = SoundDataType(type);
    }
    // This is the backend's own record, not a copy: the gain of a play in it changes when the
    // mixer does, and finished plays stay listed until ClearPlays.
    static const std::vector<HeadlessAudioBackend::Play>& Plays() { return AudioEngine::Headless()->Plays(); }
    static std::vector<Sound*> Sounds() { return Object::FindObjectsOfType<Sound>(); }
    static float Parameter(const char* name) {
        // The start value is neither 0 nor -80, the two levels the tests expect, so a failed read
        // cannot pass for a real one.
        float value = 1.0f;
        EXPECT_TRUE(Content::Load<AudioMixer>("Audio/Mixer")->GetFloat(name, value)) << name;
        return value;
    }

    GameObject* soundsParent = nullptr;
};

}  // namespace

TEST_F(AudioSystemTest, RequestsWithoutASoundPlayNothingAndLogNothing) {
    EcsWorld& world = BootWithSoundsParent();
    // One frame runs before the captures begin, so that log lines from starting up do not count
    // against the requests.
    Frame();
    // Ids are matched exactly: "hit" differs from "Hit" in case and "Hit " in its trailing space,
    // so neither finds the entry.
    for (const char* type : {"", "Unknown", "Silent", "hit", "Hit "}) {
        SCOPED_TRACE(type);
        LogCapture capture;
        Request(world, type);
        Frame();
        EXPECT_TRUE(Plays().empty());
        EXPECT_TRUE(Sounds().empty());
        // The first line is read only when the check fails, which is when there is one.
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].Text;
        EXPECT_EQ(world.GetPool<SpawnSound>().Count(), 0u);  // the pipeline deleted the request
    }
}

TEST_F(AudioSystemTest, ADuplicateIdPlaysTheFirstEntry) {
    EcsWorld& world = BootWithSoundsParent();
    Request(world, "Hit");
    Frame();
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].Clip, "Audio/Quarter.wav");
    // The gain tells the entries apart as well: 0.5 is the volume of the first "Hit", while the
    // second sets none.
    EXPECT_FLOAT_EQ(Plays()[0].Mix.Gain, 0.5f);
    const AudioConfig* config = Facade::Settings().AudioConfig.Get();
    ASSERT_NE(config, nullptr);
    // Comparing addresses shows that the lookup hands out the table's own entry, and the first of
    // the two with this id.
    EXPECT_EQ(config->GetSoundData(config->PlayerGetDamageSoundDataType), &config->SoundDatas[0]);
    EXPECT_EQ(config->GetSoundData(SoundDataType("Boom")), &config->SoundDatas[3]);
    EXPECT_EQ(config->GetSoundData(SoundDataType()), nullptr);
}

TEST_F(AudioSystemTest, TwoRequestsInOneFrameAreTwoSoundsGoneAfterTheClipEvenWhilePaused) {
    EcsWorld& world = BootWithSoundsParent();
    Request(world, "Hit");
    Request(world, "Hit");
    Frame();
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[0].StartTime, Plays()[1].StartTime);  // overlapping, on two channels
    EXPECT_NE(Plays()[0].Channel, Plays()[1].Channel);
    std::vector<Sound*> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    for (Sound* sound : sounds) {
        EXPECT_EQ(sound->GetTransform()->Parent(), soundsParent->GetTransform());
        EXPECT_EQ(sound->Source()->Clip.Path(), "Audio/Quarter.wav");
        EXPECT_EQ(sound->Source()->OutputAudioMixerGroup.Get(),
                  Content::Load<AudioMixerGroup>("Audio/Sounds").get());
    }
    // A pause right after the requests: the finished sounds still go.
    Time::SetTimeScale(0.0f);
    // After 15 more frames 15/64 s, about 0.234 s, have passed and both sounds still play; the
    // 16th completes 0.25 s. Game time stands still here, so their life must be counted in real
    // time.
    Frame(kQuarterFrames - 1);
    EXPECT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(AudioEngine::PlayingCount(), 2);
    Frame();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(AudioEngine::PlayingCount(), 0);
    // The time scale is global and is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSystemTest, SwitchesSetTheMixerAtStartAndOnTheNextRun) {
    struct Case {
        bool MusicOff;
        bool SoundsOff;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.MusicOff) + std::to_string(c.SoundsOff));
        // The saved state outlives a boot, so it is reset and the switches are set before booting,
        // where the initialisation step reads them.
        ResetSaveStatics();
        Facade::State().GeneralState.MusicOff = c.MusicOff;
        Facade::State().GeneralState.SoundsOff = c.SoundsOff;
        EcsWorld& world = BootWithSoundsParent();
        // On is 0 dB and off is -80 dB, on both parameters.
        EXPECT_EQ(Parameter("MusicVolume"), c.MusicOff ? -80.0f : 0.0f);  // the initialisation step
        EXPECT_EQ(Parameter("SoundsVolume"), c.SoundsOff ? -80.0f : 0.0f);

        // A muted sound is still made and played, into a silent group.
        AudioEngine::Headless()->ClearPlays();
        Request(world, "Hit");
        Frame();
        ASSERT_EQ(Plays().size(), 1u);
        EXPECT_EQ(Sounds().size(), 1u);
        // Off means a gain of exactly zero. Converting -80 dB by the usual formula would give
        // 0.0001, which this comparison would reject.
        EXPECT_FLOAT_EQ(Plays()[0].Mix.Gain, c.SoundsOff ? 0.0f : 0.5f);

        // Both switches are flipped while the sound is one frame into its 16, so its gain can
        // still be seen to change.
        Facade::State().GeneralState.MusicOff = !c.MusicOff;
        Facade::State().GeneralState.SoundsOff = !c.SoundsOff;
        EXPECT_EQ(Parameter("SoundsVolume"), c.SoundsOff ? -80.0f : 0.0f);  // not before the next run
        Frame();
        EXPECT_EQ(Parameter("MusicVolume"), c.MusicOff ? 0.0f : -80.0f);
        EXPECT_EQ(Parameter("SoundsVolume"), c.SoundsOff ? 0.0f : -80.0f);
        EXPECT_FLOAT_EQ(Plays()[0].Mix.Gain, c.SoundsOff ? 0.5f : 0.0f);  // the playing sound follows
    }
}

TEST_F(AudioSystemTest, TheLobbyAppliesTheSwitchesWithoutRequests) {
    Facade::State().GeneralState.MusicOff = true;
    Facade::State().GeneralState.SoundsOff = true;
    Loop->Boot("Lobby");
    ASSERT_TRUE(Lobby::IsLobby());
    ASSERT_EQ(Plays().size(), 1u);  // the scene's music starts as the scene wakes, at 0 dB
    EXPECT_TRUE(Plays()[0].Loop);
    // At this point the switches are already off in the save, but no world has run yet to pass
    // them to the mixer.
    EXPECT_FLOAT_EQ(Plays()[0].Mix.Gain, 1.0f);
    Frame();  // the lobby starts its world
    EXPECT_EQ(Parameter("MusicVolume"), -80.0f);
    EXPECT_EQ(Parameter("SoundsVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Plays()[0].Mix.Gain, 0.0f);

    Facade::State().GeneralState.MusicOff = false;
    Frame();
    EXPECT_EQ(Parameter("MusicVolume"), 0.0f);
    EXPECT_EQ(Parameter("SoundsVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Plays()[0].Mix.Gain, 1.0f);
    // Both switches change in opposite directions before a single frame, which shows that one run
    // applies the two independently.
    Facade::State().GeneralState.SoundsOff = false;
    Facade::State().GeneralState.MusicOff = true;
    Frame();
    EXPECT_EQ(Parameter("MusicVolume"), -80.0f);
    EXPECT_EQ(Parameter("SoundsVolume"), 0.0f);
    // Muting and unmuting left the one play running; the music was not stopped and started again.
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioSystemTest, ABurstOfRequestsIsCappedInTheMixerAndTheMusicPlaysOn) {
    EcsWorld& world = BootWithSoundsParent();
    GameObject* music = GameObject::Create("Music");
    // The source is set up while inactive, so that it starts with its clip and loop flag in place
    // when the object is activated.
    music->SetActive(false);
    auto* source = music->AddComponent<AudioSource>();
    source->Clip = AudioClip::Load("Audio/Half.wav");
    source->Loop = true;
    music->SetActive(true);
    ASSERT_TRUE(source->IsPlaying());

    const int requests = HeadlessAudioBackend::kChannels + 8;
    for (int i = 0; i < requests; ++i) Request(world, "Hit");
    Frame();
    EXPECT_EQ(Sounds().size(), static_cast<size_t>(requests));  // an object for each, no pooling
    EXPECT_EQ(AudioEngine::PlayingCount(), HeadlessAudioBackend::kChannels);
    // The music holds one channel, so kChannels + 8 requests make kChannels + 9 plays in total, 9
    // more than fit.
    EXPECT_EQ(AudioEngine::DroppedCount(), 9);  // the oldest one-shots, never the music
    EXPECT_TRUE(source->IsPlaying());
    // The objects whose plays were dropped go too, not only those heard to the end. The music is
    // left, looping past its clip.
    Frame(kQuarterFrames);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(AudioEngine::PlayingCount(), 1);
}

TEST_F(AudioSystemTest, TheAudioSystemRowIsLiveInEveryModeJustBeforeTheRequestsAreDeleted) {
    // An ASSERT in this lambda ends only the lambda, so a failure in one mode does not keep the
    // other modes from being checked.
    auto check = [](const BuiltPipeline& pipeline) {
        const auto& rows = pipeline.Rows();
        auto it = std::find_if(rows.begin(), rows.end(),
                               [](const BuiltPipelineRow& r) { return r.Name == "AudioSystem"; });
        ASSERT_NE(it, rows.end());
        EXPECT_FALSE(it->Pending);
        EXPECT_NE(dynamic_cast<AudioSystem*>(it->System), nullptr);
        // Systems run in row order. With the delete row placed before the audio system, requests
        // would be gone before it could see them.
        ASSERT_NE(it + 1, rows.end());
        EXPECT_EQ((it + 1)->Kind, PipelineRowKind::Delete);
        EXPECT_EQ((it + 1)->Name, "SpawnSound");
    };
    check(Boot<SandboxGame>(kSandboxScene)->Pipeline());
    check(Boot<HideAndSeekGame>(kHideAndSeekScene)->Pipeline());
    check(Boot<Kelto_Game>(kKeltoScene)->Pipeline());
}

TEST_F(AudioSystemTest, AudioTableProblemsAreFoundByItsCheck) {
    Write("Audio/Plain.json", R"({"name": "Plain", "components": [{"$type": "Sound"}]})");
    Write("Audio/Narrow.json", R"({"$type": "AudioMixer", "ExposedParameters": ["MusicVolume"]})");
    Write("Audio/Bad.json", R"({"$type": "AudioConfig", "Mixer": {"$asset": "Audio/Narrow"},
        "SoundPrefab": {"$template": "Audio/Plain", "$comp": "Sound"}})");
    auto bad = Content::Load<AudioConfig>("Audio/Bad");
    ASSERT_NE(bad, nullptr);
    // The capture starts after loading, so it holds only what the check itself reports.
    LogCapture capture;
    EXPECT_FALSE(bad->Validate("Audio/Bad.json"));
    // The check goes on after its first problem, so one run reports the mixer and the prefab
    // together, in this order.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{R"(Audio/Bad.json: field "Mixer" does not expose "SoundsVolume")",
                                        R"(Audio/Bad.json: field "SoundPrefab" has no AudioSource)"}));
    // The fixture's table passes although it has a duplicate id and an entry without a clip; the
    // check accepts both.
    EXPECT_TRUE(Content::Load<AudioConfig>("Audio/AudioConfig")->Validate("Audio/AudioConfig.json"));

    // A template without its source still never stops the game: one error, and the object goes.
    GameObject* object = GameObject::Create("Plain");
    Sound* sound = object->AddComponent<Sound>();
    // The reference turns empty once the object is destroyed, so it can be asked after the frame
    // where a raw pointer could not.
    ObjRef<GameObject> ref(object);
    capture.Clear();
    sound->SetContent(Content::Load<AudioConfig>("Audio/AudioConfig")->SoundDatas[0], {});
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Sound \"Plain\": the sound template has no AudioSource"});
    Frame();
    EXPECT_FALSE(ref.Get());
}

class ShippedAudio : public GameTest {
protected:
    // The cache is emptied because other tests write their own content under the same paths and
    // must not be given the shipped assets.
    void TearDown() override {
        GameTest::TearDown();
        Content::ClearCache();
    }
};

TEST_F(ShippedAudio, TheNamedSoundsAndTheMusicHaveClips) {
    Content::SetRoot(std::string(SANDBOX_SOURCE_DIR) + "/content");
    auto config = Content::Load<AudioConfig>("Audio/AudioConfig");
    ASSERT_NE(config, nullptr);
    for (const SoundDataType* type :
         {&config->WeaponSwapSoundDataType, &config->PickUpCollectSoundDataType,
          &config->ObjectPlaceSoundDataType, &config->PlayerGetDamageSoundDataType,
          &config->PlayerDeathSoundDataType}) {
        const SoundData* data = config->GetSoundData(*type);
        // A null here means that the table has no entry for an id the config itself names. The
        // test stops, as the clip checks need the entry.
        ASSERT_NE(data, nullptr) << type->value;
        // A length above zero shows that the clip could be loaded, and the upper bound keeps these
        // one-shot effects short.
        EXPECT_GT(data->Clip.Length(), 0.0f) << type->value;
        EXPECT_LT(data->Clip.Length(), 2.0f) << type->value;
    }
    EXPECT_TRUE(config->Validate("Audio/AudioConfig.json"));
    EXPECT_GT(AudioClip::Load("Audio/MusicLoop.wav").Length(), 1.0f);
}
