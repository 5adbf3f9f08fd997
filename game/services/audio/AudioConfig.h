#pragma once
/// The audio table: sounds by name and the mixer.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class AudioConfig : public engine::Asset {};

}  // namespace game
