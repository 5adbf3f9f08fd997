#pragma once
/// The sandbox maps' entry: its shared data, scene data, the game entity and the pipeline.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/entry/AGame.h"
#include "game/frame/save/AdvDictionary.h"
#include "game/world/modes/Pipeline.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <string>
#include <unordered_set>

namespace game {

class SandboxSceneData final : public ASceneData {
public:
    /// Where the player is spawned.
    engine::ObjRef<engine::Transform> SpawnPlayerPoint;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<ASceneData>(v, *this);
        v("SpawnPlayerPoint", SpawnPlayerPoint);
    }
};

/// Lives for one scene: a reload or a map change starts it empty.
class SandboxSharedData final : public ASharedData {
public:
    /// Where SelectedObject falls back to before anything was chosen: the catalogue's default
    /// object. Swappable so tests can stand in for the catalogue.
    using DefaultSelectObjectSource = ObjectPlaceHelper* (*)();
    static DefaultSelectObjectSource DefaultSelectObject;

    /// Ids of catalogue contents and weapons unlocked by a rewarded ad for the rest of the scene.
    std::unordered_set<std::string> UnlockAdsItems;
    /// Per content or weapon id, how often it was placed or fired in this scene.
    AdvDictionary<std::string, int> PlaceItemUseCountDictionary;
    bool WasSpawnPets = false;

    /// The object chosen for placing; while none is set, reading it stores and returns the default.
    ObjectPlaceHelper* SelectedObject();
    void SetSelectedObject(ObjectPlaceHelper* selected) { _selectedObject = selected; }

private:
    engine::ObjRef<ObjectPlaceHelper> _selectedObject;
};

/// The catalogue's default object for placing: ContentsConfig::DefaultSelectObject, or none.
ObjectPlaceHelper* CatalogueDefaultSelectObject();

/// Tag: the one entity that stands for the running game.
struct GameComponent {};

/// Initialisation only, first in the sandbox pipeline: makes the game entity and stores the
/// current map, so every later initialisation step sees it.
class GameInitSystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;

private:
    engine::EcsPool<GameComponent>* _games = nullptr;
};

class SandboxGame final : public AGame {
public:
    /// The rows as they were built at scene start, pending ones included.
    const BuiltPipeline& Pipeline() const { return _pipeline; }

    engine::ObjRef<SandboxSceneData> _sceneData;  // set by the content

    template <class V>
    void Visit(V& v) {
        v("_sceneData", _sceneData);
    }

protected:
    std::shared_ptr<ASharedData> CreateSharedData(std::shared_ptr<engine::EcsWorld> world) override;
    void SetupSystems() override;

private:
    BuiltPipeline _pipeline;
};

}  // namespace game
