#pragma once
/// Registers the loot-box screens, the roulette, the object catalogue screen, the shop offer kinds and the
/// scale pop-in.

namespace game {

void RegisterLootBoxTypes();

}  // namespace game
