#pragma once
namespace engine {
/// Registers the character kit's components (aimer, aim targets, shootable weapon, projectile).
void RegisterKitTypes();
}  // namespace engine
