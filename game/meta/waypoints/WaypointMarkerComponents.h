#pragma once
/// The entity side of the waypoint markers: what a marked entity asks for, the tag that says its
/// view was made, and the view entity's link back to the marked one.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace game {

class WaypointMarkerView;

/// On a marked entity: the point followed is Target's position plus Offset.
struct WaypointMarker {
    glm::vec3 Offset{0.0f};
    engine::ObjRef<engine::Transform> Target;
    engine::ObjRef<WaypointMarkerView> ViewPrefab;
};

/// Tag on a marked entity whose view has been made.
struct WasSpawnWaypointMarkerView {};

/// On a marker view's entity: the marked entity it follows.
struct WaypointMarkerHolder {
    engine::EcsPackedEntityWithWorld Entity;
};

}  // namespace game
