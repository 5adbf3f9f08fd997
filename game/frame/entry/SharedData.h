#pragma once
/// Per-scene data handed to every system of a scene's world, and the scene's reference holder.
#include "engine/ecs/Ecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace game {

class MapConfig;

/// Base of the per-scene reference holders (sound parent, spawn point, cameras), placed by content.
class ASceneData : public engine::Component {
public:
    /// The transform one-shot sounds are parented to, when the content sets one.
    engine::Transform* SoundsParent() const { return _soundsParent.Get(); }

    template <class V>
    void Visit(V& v) {
        v("_soundsParent", _soundsParent);
    }

    engine::ObjRef<engine::Transform> _soundsParent;
};

/// Base of the per-scene shared data. Systems of other subsystems test its run-time type to learn
/// which mode they run in.
class ASharedData : public engine::EcsSharedData {
public:
    std::shared_ptr<engine::EcsWorld> World;
    /// The current map; set by the first system of a mode pipeline, unset in the lobby.
    MapConfig* CurrentMapConfig = nullptr;  // settings assets live for the whole process
    std::shared_ptr<engine::EcsEventBus> EventsBus;
    engine::ObjRef<ASceneData> SceneData;
};

/// The scene's shared data, which must carry its event bus: a pipeline set up without one is a
/// programming error, named after the system that found it.
inline ASharedData& RequireSharedWithBus(engine::EcsSystems& systems, const char* who) {
    auto* shared = systems.GetShared<ASharedData>();
    if (!shared || !shared->EventsBus)
        throw std::logic_error(std::string(who) + ": the shared data has no event bus");
    return *shared;
}

class LobbySceneData final : public ASceneData {};
class LobbySharedData final : public ASharedData {};

}  // namespace game
