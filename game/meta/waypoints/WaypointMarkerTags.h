#pragma once
/// Tags of the waypoint markers.

namespace game {

/// On a marked entity: its marker is hidden until the tag goes.
struct HideWaypointMarkerView {};

}  // namespace game
