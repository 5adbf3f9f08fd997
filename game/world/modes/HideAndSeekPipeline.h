#pragma once
/// The hide-and-seek and Kelto update pipelines. Both come from one outline: the Kelto pipeline
/// is the hide-and-seek one without the round scenario's rows, with its own initialisation.
#include "game/world/modes/Pipeline.h"

#include <vector>

namespace game {

/// One row of the shared outline with its step in each mode (0: the mode has no such step).
struct ModeOutlineRow {
    int HideAndSeekStep = 0;
    int KeltoStep = 0;
    PipelineRow Row;
    /// Singleton events the destroy-events row clears in hide-and-seek only.
    std::vector<PipelineEvent> HideAndSeekOnlyEvents;
};

const std::vector<ModeOutlineRow>& HideAndSeekOutline();
const std::vector<PipelineRow>& HideAndSeekPipelineRows();
const std::vector<PipelineRow>& KeltoPipelineRows();

}  // namespace game
