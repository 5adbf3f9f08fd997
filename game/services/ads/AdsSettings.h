#pragma once
/// The ads logic's settings: placements, pauses, debugging.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class AdsSettings : public engine::Asset {};

}  // namespace game
