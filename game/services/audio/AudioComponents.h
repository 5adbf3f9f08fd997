#pragma once
/// One-shot sound requests.

namespace game {

/// A request on an entity of its own, alive for one frame. (Which sound to play, its
/// SoundDataType, joins with the audio configuration.)
struct SpawnSound {};

}  // namespace game
