#pragma once
/// The static access point for code outside the systems: the running scene's shared data (and, as
/// they land, the settings, the game state and the screen manager).
#include "game/frame/entry/SharedData.h"

#include <memory>

namespace game {

class Facade {
public:
    /// The running scene's shared data; written only by the scene entries.
    static inline std::shared_ptr<ASharedData> SharedData;
};

}  // namespace game
