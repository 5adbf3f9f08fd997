#pragma once
/// The Kelto scene's entry: hide-and-seek's first-person play without its round scenario.
#include "engine/scene/ObjRef.h"
#include "game/frame/entry/AGame.h"
#include "game/world/modes/Pipeline.h"

namespace game {

class Kelto_SharedData final : public ASharedData {};

/// Has no death camera, so the player's death skips its camera steps in this mode.
class Kelto_SceneData final : public ASceneData {};

/// Initialisation only, first in the Kelto pipeline: stores the current map in the
/// Kelto_SharedData (any other shared data is a programming error).
class Kelto_InitSystem final : public engine::IEcsInitSystem {
public:
    void Init(engine::EcsSystems& systems) override;
};

class Kelto_Game final : public AGame {
public:
    /// The rows as they were built at scene start, pending ones included.
    const BuiltPipeline& Pipeline() const { return _pipeline; }

    engine::ObjRef<Kelto_SceneData> _sceneData;  // set by the content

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
