#pragma once
/// A texture a camera draws into and a material or a UI raw image shows. Made by game code with
/// its size; the GL back end gives it storage on first use and frees it after the texture dies.
#include <cstdint>
#include <vector>

namespace engine {

class RenderTexture {
public:
    /// Sizes below 1 become 1. `depthBits` 0 means no depth buffer.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    /// Unique for the life of the process; back ends key their storage by it.
    uint64_t Id() const { return _id; }

    /// Ids of render textures destroyed since the last call (the GL back end frees their storage).
    static std::vector<uint64_t> TakeReleasedIds();

private:
    int _width;
    int _height;
    int _depthBits;
    uint64_t _id;
};

}  // namespace engine
