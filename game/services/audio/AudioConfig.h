#pragma once
/// The audio table: sounds by name, the mixer with its music and sound volumes, and the template
/// of a one-shot sound.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/scene/ObjRef.h"
#include "game/services/audio/AudioComponents.h"

#include <string>
#include <vector>

namespace game::Audio {

class Sound;

/// One entry of the audio table.
struct SoundData {
    std::string Id;
    engine::AudioClip Clip;
    float Volume = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("Id", Id);
        v("Clip", Clip);
        v("Volume", Volume);
    }
};

class AudioConfig : public engine::Asset {
public:
    /// Exposes "MusicVolume" and "SoundsVolume".
    engine::AssetRef<engine::AudioMixer> Mixer;
    /// Output of every one-shot sound.
    engine::AssetRef<engine::AudioMixerGroup> SoundGroup;
    /// Made for each one-shot sound; carries an AudioSource.
    engine::ObjRef<Sound> SoundPrefab;
    SoundDataType WeaponSwapSoundDataType;
    SoundDataType PickUpCollectSoundDataType;
    SoundDataType ObjectPlaceSoundDataType;
    SoundDataType PlayerGetDamageSoundDataType;
    SoundDataType PlayerDeathSoundDataType;
    std::vector<SoundData> SoundDatas;

    template <class V>
    void Visit(V& v) {
        v("Mixer", Mixer);
        v("SoundGroup", SoundGroup);
        v("SoundPrefab", SoundPrefab);
        v("WeaponSwapSoundDataType", WeaponSwapSoundDataType);
        v("PickUpCollectSoundDataType", PickUpCollectSoundDataType);
        v("ObjectPlaceSoundDataType", ObjectPlaceSoundDataType);
        v("PlayerGetDamageSoundDataType", PlayerGetDamageSoundDataType);
        v("PlayerDeathSoundDataType", PlayerDeathSoundDataType);
        v("SoundDatas", SoundDatas);
    }

    /// The first entry whose Id is the type's text (case matters); null for the empty text or
    /// when no entry has it.
    const SoundData* GetSoundData(const SoundDataType& type) const;

    /// The mixer exposes both volumes and the sound template carries an audio source.
    bool Validate(std::string_view prefix) const override;
};

}  // namespace game::Audio
