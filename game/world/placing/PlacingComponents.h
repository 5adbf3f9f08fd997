#pragma once
/// Tags of placing: what the tool or another mechanism holds, carried units, and what the player
/// has put down.

namespace game {

/// On an object's entity while a mechanism holds it (the placing tool, a black hole, the meat
/// grinder); others leave it alone.
struct IsBusy {};

/// On a carried unit's entity, exactly while its ObjectPlacerComponent says it is picked up.
struct IsPickUp {};

/// On an object's entity once the player has placed or moved it (or an object spawner made it):
/// clear-all removes these.
struct ObjectPlayerTouched {};

}  // namespace game
