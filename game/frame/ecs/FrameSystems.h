#pragma once
namespace game {
/// Registers the entity glue's systems (destruction of marked entities, countdown timers) under
/// their pipeline names.
void RegisterFrameSystems();
}  // namespace game
