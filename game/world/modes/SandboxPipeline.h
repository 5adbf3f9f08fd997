#pragma once
/// The sandbox's update pipeline, row for row in its run order.
#include "game/world/modes/Pipeline.h"

#include <vector>

namespace game {

const std::vector<PipelineRow>& SandboxPipelineRows();

}  // namespace game
