#pragma once
namespace game {
/// Registers every game type with the type registry (content, saves, messages). Safe to repeat.
void RegisterGameTypes();
/// Reads the tables the content itself depends on (the layer names); after the content root is set.
void LoadContentTables();
/// Points the engine's scene dump at the running scene's entity world (Facade::SharedData).
void InstallSceneDumpWorld();
/// Registers the game's types, systems and start-up hook with the engine. Call once before booting.
void InstallGame();
}  // namespace game
