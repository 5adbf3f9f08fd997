#pragma once
namespace game {
/// Registers the shop hub's screens, widgets and preview rig for content, and opens the hub for
/// the features that ask for it (ProxyUI).
void RegisterShopTypes();
}  // namespace game
