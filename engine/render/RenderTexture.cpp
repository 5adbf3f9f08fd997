/*
 * Numbers render textures and queues the ids of destroyed ones until TakeReleasedIds collects
 * them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Starts at 1 because a camera pass uses target id 0 for no texture.
uint64_t g_nextId = 1;

std::vector<uint64_t>& Released() {
    static std::vector<uint64_t> ids;
    return ids;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(std::max(1, width)),
      _height(std::max(1, height)),
      _depthBits(std::max(0, depthBits)),
      _id(g_nextId++) {}

RenderTexture::~RenderTexture() {
    Released().push_back(_id);
}

std::vector<uint64_t> RenderTexture::TakeReleasedIds() {
    // The exchange empties the queue, so each id is handed out once.
    return std::exchange(Released(), {});
}

}  // namespace engine
