// The game library's anchor: registers nothing yet; subsystems add their own files beside it.
namespace game {
int GameModuleAnchor() { return 0; }
}  // namespace game
