#pragma once
/// A drawing back end: OpenGL through SDL, or the headless recorder the tests read. The scene
/// renderer decides what is drawn; a back end only draws it.
#include "engine/render/FrameDrawList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// RGBA pixels, rows from the top.
struct PixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;
    /// False when nothing reads the frames handed to DrawFrame, so the renderer need not build them.
    virtual bool ReadsFrames() const { return true; }
    /// Draws the frame (passes, then the UI) and shows it.
    virtual void DrawFrame(const FrameDrawList& frame) = 0;
    /// Draws one pass now, outside the frame (a camera drawn on demand).
    virtual void DrawPass(const CameraPass& pass) = 0;
    /// Keeps a copy of each frame's picture from now on (costly: for screenshots and tests).
    virtual void KeepPictures(bool keep) = 0;
    /// The last kept frame's picture at screen size; false when there is none.
    virtual bool ReadScreen(PixelImage& out) = 0;
};

/// Writes a PNG; false (with a log line) when it cannot.
bool WritePng(const std::string& path, const PixelImage& image);

}  // namespace engine
