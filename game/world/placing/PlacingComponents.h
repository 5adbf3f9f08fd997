#pragma once
/// Marks of placed objects.

namespace game {

/// Tag on an object's entity once the player has placed or moved it: clear-all removes these.
struct ObjectPlayerTouched {};

}  // namespace game
