#pragma once
/// Registers the portal components with the type registry.
namespace game {
void RegisterPortalTypes();
}
