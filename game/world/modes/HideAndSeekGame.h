#pragma once
/// The hide-and-seek scene's entry.
#include "engine/scene/ObjRef.h"
#include "game/frame/entry/AGame.h"
#include "game/world/hideandseek/HideAndSeekData.h"
#include "game/world/modes/Pipeline.h"

namespace game {

class HideAndSeekGame final : public AGame {
public:
    /// The rows as they were built at scene start, pending ones included.
    const BuiltPipeline& Pipeline() const { return _pipeline; }

    engine::ObjRef<HideAndSeekSceneData> _sceneData;  // set by the content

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
