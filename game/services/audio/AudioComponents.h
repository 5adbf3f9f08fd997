#pragma once
/// One-shot sound requests.
#include "game/frame/conditions/EnumValue.h"

namespace game::Audio {

/// The sound kinds are named by the audio table (they sit with the other text enumerations).
using ::game::SoundDataType;

/// Asks for one sound of the audio table. Lives on an entity of its own for one frame: the
/// pipeline deletes every request after its sound group.
struct SpawnSound {
    SoundDataType DataType;

    template <class V>
    void Visit(V& v) {
        v("DataType", DataType);
    }
};

}  // namespace game::Audio
