#pragma once
/// Tags of the selection highlight.

namespace game {

/// On an object's entity: highlight it this frame.
struct SelectRequest {};

/// On an object's entity while its highlight is shown.
struct Selected {};

}  // namespace game
