#pragma once
/// Starts its audio sources, in order, once the object has joined the scene's world.
#include "engine/audio/AudioSource.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <vector>

namespace game {

class SoundActivator : public AEcsComponent {
public:
    bool IsInit = false;  ///< the sources have been started

    std::vector<engine::ObjRef<engine::AudioSource>>& AudioSources() { return _audioSources; }

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<SoundActivator>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("_audioSources", _audioSources);
        v("IsInit", IsInit);
    }

private:
    std::vector<engine::ObjRef<engine::AudioSource>> _audioSources;
};

}  // namespace game
