#pragma once
/// Ragdoll and death-ragdoll tuning.
#include "engine/content/Asset.h"

namespace game {

/// Its fields arrive with the feature that reads them.
class RagdollConfig : public engine::Asset {};

}  // namespace game
