#pragma once
/// Turns the scene into a frame for the installed back end: every enabled camera (render-texture
/// cameras first, then the screen's, each group by depth) gets a pass with the renderers its
/// culling mask and view take in, and the sun's shadow casters for the quality setting's shadow
/// distance of the moment the pass is built; the UI canvases go on top. Runs in the loop's render
/// step.
#include "engine/render/FrameDrawList.h"
#include "engine/render/IRenderBackend.h"
#include "engine/scene/ListenerList.h"

#include <memory>

namespace engine {

class Camera;
class EngineLoop;

class SceneRenderer {
public:
    /// Becomes the current renderer and draws in `loop`'s render step (when given).
    explicit SceneRenderer(std::unique_ptr<IRenderBackend> backend, EngineLoop* loop = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// The renderer alive now, or null.
    static SceneRenderer* Current();

    void RenderFrame();
    /// Builds and draws one camera's pass now (Camera::Render).
    void RenderCameraNow(Camera& camera);
    /// The pass a camera would draw now; exposed for the headless checks.
    CameraPass BuildPass(Camera& camera);

    IRenderBackend& Backend() { return *_backend; }
    const FrameDrawList& LastFrame() const { return _frame; }

    /// Called with the frame's UI list after the passes are built and the UI canvases are in it:
    /// what listeners add draws on top.
    ListenerList<UIDrawList&> DrawUI;

private:
    std::unique_ptr<IRenderBackend> _backend;
    EngineLoop* _loop;
    uint64_t _renderToken = 0;
    FrameDrawList _frame;
};

}  // namespace engine
