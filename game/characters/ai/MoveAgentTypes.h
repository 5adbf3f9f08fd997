#pragma once
/// Registration of the two movers for content (under AMoveAgent).
namespace game {

void RegisterMoveAgentTypes();

}  // namespace game
