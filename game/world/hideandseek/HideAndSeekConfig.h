#pragma once
/// The hide-and-seek mode's tuning: chapters, rooms, timers, nicknames.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class HideAndSeekConfig : public engine::Asset {};

}  // namespace game
