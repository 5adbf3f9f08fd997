#pragma once
/// The map look-up that the first system of every mode pipeline does once at initialisation.

namespace game {

class MapConfig;

/// The settings' map entry for the active scene, or none after one error line (also when the
/// settings have no map list).
MapConfig* LookUpCurrentMapConfig();

}  // namespace game
