#pragma once
/// The OpenGL 3.3 core back end. Draws each frame at the screen's resolution: straight into the
/// window when that is the window's size, else into a picture of its own scaled to the window, so a
/// lowered resolution share costs fewer pixels. Meshes are
/// uploaded once per version; equal material and mesh draw as one instanced batch. A pass with
/// the sun's shadows first draws its casters into the shadow map, by mesh as instanced batches.
/// Missing images show magenta.
#include "engine/render/IRenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class SdlWindow;

class GlRenderBackend : public IRenderBackend {
public:
    /// Uses the window's current context; the window must outlive the back end.
    explicit GlRenderBackend(SdlWindow& window);
    ~GlRenderBackend() override;

    const char* Name() const override { return "opengl"; }
    bool IsHeadless() const override { return false; }
    void DrawFrame(const FrameDrawList& frame) override;
    void DrawPass(const CameraPass& pass) override;
    bool ReadScreen(PixelImage& out) override;
    void KeepPictures(bool keep) override;

    /// Draw calls of the last frame (batches, not objects).
    int LastDrawCalls() const;

private:
    struct State;
    std::unique_ptr<State> _s;
};

}  // namespace engine
