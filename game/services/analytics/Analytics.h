#pragma once
/// The analytics object ("~Analytics", kept for the whole process) and its entity world: the time
/// funnel, the hand-over of queued events to the providers and their deletion, run once a frame.
#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <memory>

namespace game {

class Analytics : public engine::Component {
public:
    static constexpr const char* ObjectName = "~Analytics";
    /// The analytics object, created (and kept across scene loads) on first use with its world.
    static Analytics* Instance();
    static bool Exists() { return _instance.Get() != nullptr; }

    engine::EcsWorld& World() { return *_world; }
    engine::EcsSystems* UpdateSystems() const { return _updateSystems.get(); }

    void Update() override;
    /// The service records of the frame reach their files.
    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Build();

    static inline engine::ObjRef<Analytics> _instance;
    std::shared_ptr<engine::EcsWorld> _world;
    std::unique_ptr<engine::EcsSystems> _updateSystems;
};

}  // namespace game
