/*
 * Writes a four-channel picture to a PNG file; a size that disagrees with the pixel data, or a
 * failed write, is logged and returns false.
 */
#include "engine/core/Log.h"
#include "engine/render/IRenderBackend.h"

#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const PixelImage& image) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height) * 4) {
        Log::Error("WritePng: the picture for '{}' is empty", path);
        return false;
    }
    // Rows are tightly packed, so the stride is Width * 4.
    if (!stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.Pixels.data(), image.Width * 4)) {
        Log::Error("WritePng: '{}' cannot be written", path);
        return false;
    }
    return true;
}

}  // namespace engine
