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
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class EngineLoop;
class MeshFilter;
class Renderer;

/// Local bounds of the meshes drawn, kept from frame to frame until a mesh's Version changes
/// (Mesh::MarkChanged), so the culling does not walk every vertex of every mesh each frame.
class MeshBoundsCache {
public:
    const Bounds& Of(const std::shared_ptr<const Mesh>& mesh);
    /// Forgets meshes that are gone or have not been drawn for a while.
    void DropUnused();
    size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> MeshRef;
        uint64_t Version = 0;
        int64_t LastUse = 0;
        Bounds Local;
    };
    std::unordered_map<const Mesh*, Entry> _entries;
};

class SceneRenderer {
public:
    /// Becomes the current renderer and draws in `loop`'s render step (when given).
    explicit SceneRenderer(std::unique_ptr<IRenderBackend> backend, EngineLoop* loop = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// The renderer alive now, or null.
    static SceneRenderer* Current();

    /// Builds the frame and hands it to the back end; builds nothing (and calls no DrawUI
    /// listener) while the back end reads no frames.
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
    MeshBoundsCache _meshBounds;
    /// A mesh renderer the pass being built may draw (kept between passes for its storage).
    struct MeshCandidate {
        Renderer* Source = nullptr;
        const MeshFilter* Filter = nullptr;
        std::shared_ptr<const Mesh> MeshData;
        glm::mat4 Model{1.0f};
        Bounds Local;
    };
    std::vector<MeshCandidate> _candidates;
};

}  // namespace engine
