/*
 * Runs a scene's entity world from creation to teardown for two kinds of entry component. AGame
 * builds everything in Awake and registers pre-placed objects in Start, while Lobby builds on the
 * first call to World(). Both then run their systems from the engine's update calls and publish
 * their shared data through Facade. Teardown goes from the systems to the world and the bus, and
 * ends by clearing Facade.
 */
#include "game/frame/entry/AGame.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/meta/shop/RotateShopItemSystem.h"
#include "game/services/audio/AudioSystem.h"

#include <unordered_set>

namespace game {

void AGame::Awake() {
    auto world = engine::EcsWorld::Create();
    _sharedData = CreateSharedData(world);
    _updateSystems = std::make_unique<engine::EcsSystems>(world, _sharedData);
    _fixedUpdateSystems = std::make_unique<engine::EcsSystems>(world, _sharedData);
    // The derived mode fills the sets here, after the shared data exists and before Init runs over
    // them.
    SetupSystems();
    _updateSystems->Init();
    _fixedUpdateSystems->Init();
    // Published only now: initialisation steps reach the shared data through their set.
    Facade::SharedData = _sharedData;
}

void AGame::Start() {
    std::vector<engine::GameObject*> objects;
    // An object with three unregistered components turns up three times in the search but is
    // registered once, because RegisterInEcs takes every AEcsComponent on it. The vector keeps the
    // order in which objects were found.
    std::unordered_set<engine::GameObject*> seen;
    for (AEcsComponent* component : engine::Object::FindObjectsOfType<AEcsComponent>()) {
        if (component->IsEcsInited) continue;
        engine::GameObject* object = component->GetGameObject();
        if (seen.insert(object).second) objects.push_back(object);
    }
    engine::EcsWorld& world = _updateSystems->GetWorld();
    for (engine::GameObject* object : objects) EcsFactory::RegisterInEcs(object, world);
}

void AGame::Update() {
    // The set is null before Awake and after OnDestroy.
    if (_updateSystems) _updateSystems->Run();
}

void AGame::FixedUpdate() {
    if (_fixedUpdateSystems) _fixedUpdateSystems->Run();
}

void AGame::OnDestroy() {
    // Systems go first, while the bus and the world they work on still exist.
    if (_updateSystems) _updateSystems->Destroy();
    _updateSystems.reset();
    if (_fixedUpdateSystems) _fixedUpdateSystems->Destroy();
    _fixedUpdateSystems.reset();
    if (_sharedData) {
        if (_sharedData->EventsBus) _sharedData->EventsBus->Destroy();
        _sharedData->EventsBus.reset();
        if (_sharedData->World) _sharedData->World->Destroy();
        _sharedData->World.reset();
    }
    _sharedData.reset();
    Facade::SharedData.reset();
}

// ---- lobby ----

void Lobby::Awake() {
    // The first live lobby keeps the instance; a later one leaves it alone.
    if (!_instance) _instance = engine::ObjRef<Lobby>(this);
}

void Lobby::Start() {
    World();
}

engine::EcsWorld& Lobby::World() {
    // _world is set before the systems are built, so a nested call during Init returns here
    // instead of building a second world.
    if (_world) return *_world;
    _world = engine::EcsWorld::Create();
    _sharedData = std::make_shared<LobbySharedData>();
    _sharedData->World = _world;
    _sharedData->SceneData = _sceneData;
    _sharedData->EventsBus = std::make_shared<engine::EcsEventBus>(8, 8);
    // The lobby publishes before any system exists.
    Facade::SharedData = _sharedData;
    _updateSystems = std::make_unique<engine::EcsSystems>(_world, _sharedData);
    _updateSystems->Add<Audio::AudioSystem>();
    _updateSystems->Add<RotateShopItemSystem>();
    // Placed after RotateShopItemSystem so that it sees each RotateShopItem before the component
    // is deleted in the same run.
    _updateSystems->DelHere<RotateShopItem>();
    _updateSystems->Add(_sharedData->EventsBus->GetDestroyEventsSystem(16));
    // Injection comes before Init, and is skipped when no scene data is set.
    if (LobbySceneData* sceneData = _sceneData.Get()) _updateSystems->Inject(sceneData);
    _updateSystems->Init();
    return *_world;
}

void Lobby::Update() {
    if (_updateSystems) _updateSystems->Run();
}

void Lobby::OnDestroy() {
    // Another lobby may have become the instance meanwhile; only this one clears itself.
    if (_instance.Get() == this) _instance.Reset();
    if (_updateSystems) _updateSystems->Destroy();
    _updateSystems.reset();
    if (_world) _world->Destroy();
    _world.reset();
    if (_sharedData && _sharedData->EventsBus) _sharedData->EventsBus->Destroy();
    if (_sharedData) _sharedData->EventsBus.reset();
    _sharedData.reset();
    Facade::SharedData.reset();
}

}  // namespace game
