#pragma once
/// One-frame tags of the harpoon.

namespace game {

/// On the harpoon's entity: shoot now.
struct HarpoonShoot {};

}  // namespace game
