#pragma once
/// Base of every gameplay scene's entry: owns the scene's entity world, its shared data and its
/// update and fixed-step system sets for the life of the scene.
#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"
#include "game/frame/entry/SharedData.h"

#include <memory>

namespace game {

class AGame : public engine::Component {
public:
    /// Builds the world, the shared data and both sets, initialises them, then publishes the data.
    void Awake() override;
    /// Registers the pre-placed scene objects that carry unregistered AEcsComponents.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    const std::shared_ptr<ASharedData>& SharedData() const { return _sharedData; }
    engine::EcsSystems* UpdateSystems() const { return _updateSystems.get(); }
    engine::EcsSystems* FixedUpdateSystems() const { return _fixedUpdateSystems.get(); }

protected:
    /// The mode's shared-data subclass over this world, with its scene data and a new event bus.
    virtual std::shared_ptr<ASharedData> CreateSharedData(std::shared_ptr<engine::EcsWorld> world) = 0;
    /// The mode adds its systems to the update set in its fixed order and injects its scene data.
    virtual void SetupSystems() = 0;

    std::unique_ptr<engine::EcsSystems> _updateSystems;
    std::unique_ptr<engine::EcsSystems> _fixedUpdateSystems;
    std::shared_ptr<ASharedData> _sharedData;
};

/// The lobby's entry: a small world with the audio system and the shop preview rotation.
class Lobby : public engine::Component {
public:
    static Lobby* Instance() { return _instance.Get(); }
    /// True while a Lobby is registered as the instance.
    static bool IsLobby() { return _instance.Get() != nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The lobby's world, built with its systems on first use.
    engine::EcsWorld& World();
    const std::shared_ptr<LobbySharedData>& SharedData() const { return _sharedData; }
    engine::EcsSystems* UpdateSystems() const { return _updateSystems.get(); }

    engine::ObjRef<LobbySceneData> _sceneData;

    template <class V>
    void Visit(V& v) {
        v("_sceneData", _sceneData);
    }

private:
    static inline engine::ObjRef<Lobby> _instance;
    std::shared_ptr<engine::EcsWorld> _world;
    std::shared_ptr<LobbySharedData> _sharedData;
    std::unique_ptr<engine::EcsSystems> _updateSystems;
};

}  // namespace game
