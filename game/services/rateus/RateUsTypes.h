#pragma once
namespace game {
/// Registers the rate-us window, its star and the manager for content.
void RegisterRateUsTypes();
}  // namespace game
