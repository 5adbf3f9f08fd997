/*
 * Replaces the stored frame with the newest one and counts it.
 */
#include "engine/render/HeadlessRenderBackend.h"

namespace engine {

void HeadlessRenderBackend::DrawFrame(const FrameDrawList& frame) {
    _last = frame;
    ++_framesDrawn;
}

}  // namespace engine
