#pragma once
/// One-frame tags of the rope connector tool.

namespace game {

/// On the tool's entity: the aim was released, shoot the rope.
struct PhysicConnectorShoot {};

/// Asks for the rope preview; kept so the pipeline clears it each frame.
struct DrawPhysicConnector {};

}  // namespace game
