#pragma once
namespace game {
/// Registers the reward kinds, the inventory's panel and the reward and loot-box popups for
/// content.
void RegisterRewardTypes();
}  // namespace game
