#pragma once
/// Makes each marked entity's screen marker once, under the screen manager's marker holder, and
/// each frame places every marker over its point or pins it to the screen's edge.
#include "engine/ecs/Ecs.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/meta/waypoints/WaypointMarkerComponents.h"
#include "game/meta/waypoints/WaypointMarkerTags.h"
#include "game/meta/waypoints/WaypointMarkerView.h"

namespace engine {
class Canvas;
}

namespace game {

class WaypointMarkerSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Spawn(engine::EcsWorld& world);
    void UpdateViews();
    void Place(WaypointMarkerView& view, const WaypointMarker& marker, const engine::Camera& camera,
               const engine::Canvas& canvas);

    engine::EcsFilter* _toSpawn = nullptr;
    engine::EcsFilter* _views = nullptr;
    engine::EcsPool<WaypointMarker>* _markers = nullptr;
    engine::EcsPool<WasSpawnWaypointMarkerView>* _spawned = nullptr;
    engine::EcsPool<WaypointMarkerHolder>* _holders = nullptr;
    engine::EcsPool<RefComponent<WaypointMarkerView>>* _viewRefs = nullptr;
    engine::ObjRef<engine::Camera> _camera;
};

}  // namespace game
