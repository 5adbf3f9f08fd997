#pragma once
/// Registers the balloon and black-hole components and records with the type registry.
namespace game {
void RegisterToyTypes();
}
