#pragma once
namespace game {
/// Registers the swimming and force-zone components for content and dumps.
void RegisterSwimmingTypes();
/// Registers SwimmingSystem and ForceableSystem under their pipeline rows' names.
void RegisterSwimmingSystems();
}  // namespace game
