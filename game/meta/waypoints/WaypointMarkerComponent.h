#pragma once
/// Placed on an object that a screen marker should follow (an interaction object, a room exit);
/// registration asks for a marker made from its view template.
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"
#include "game/meta/waypoints/WaypointMarkerComponents.h"
#include "game/meta/waypoints/WaypointMarkerView.h"

#include <glm/glm.hpp>

namespace game {

class WaypointMarkerComponent : public AEcsComponent {
public:
    /// Added to the object's position.
    glm::vec3 _offset{0.0f};
    engine::ObjRef<WaypointMarkerView> _viewPrefab;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        WaypointMarker& marker = world.GetPool<WaypointMarker>().Add(entity);
        marker.Offset = _offset;
        marker.Target = GetTransform();
        marker.ViewPrefab = _viewPrefab;
    }

    template <class V>
    void Visit(V& v) {
        v("_offset", _offset);
        v("_viewPrefab", _viewPrefab);
    }
};

}  // namespace game
