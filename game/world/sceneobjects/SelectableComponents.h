#pragma once
/// Tags of the selection highlight.

namespace game {

/// On an object's entity: highlight it this frame.
struct SelectRequest {};

}  // namespace game
