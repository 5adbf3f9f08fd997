#pragma once
/// What one frame draws, as the scene renderer hands it to a back end: one pass per camera (its
/// target, view, light, shadows and fog, the visible meshes sorted for batching, and the
/// camera-facing geometry of lines and particles), then the UI on top. The headless back end keeps it so that
/// tests can ask what was visible, how large and into which target.
#include "engine/reflect/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// A pixel rectangle, origin bottom-left.
struct PixelRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
};

struct MeshDraw {
    std::shared_ptr<const Mesh> MeshData;
    std::shared_ptr<const Material> MaterialData;
    glm::mat4 Model{1.0f};
    ObjectId Object;               ///< the drawn object
    PixelRect ScreenRect;          ///< projected bounds, clipped to the target
    float Distance = 0.0f;         ///< from the camera, along its forward
    bool ReceivesShadows = false;  ///< partly within the shadow distance: lit, it reads the shadow map
    bool Outlined = false;
    engine::Color OutlineColor;
    float OutlineWidth = 0.0f;
};

/// Camera-facing geometry made for one pass (lines, particles): triangles of coloured vertices.
struct DynamicDraw {
    enum class Kind { Line, Particles };
    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
    };
    Kind What = Kind::Line;
    std::shared_ptr<const Material> MaterialData;
    std::vector<Vertex> Vertices;  ///< three per triangle
    ObjectId Object;
};

struct LightState {
    glm::vec3 Direction{0.0f, -1.0f, 0.0f};  ///< where the light travels
    glm::vec3 Color{0.0f};                   ///< colour times intensity; black without a light
    glm::vec3 Ambient{0.35f, 0.37f, 0.42f};
    bool Fog = false;
    glm::vec3 FogColor{0.0f};
    float FogStart = 0.0f;
    float FogEnd = 1.0f;
};

/// A mesh drawn into the sun's shadow map (round primitives in their low-detail shape).
struct ShadowCaster {
    std::shared_ptr<const Mesh> MeshData;
    glm::mat4 Model{1.0f};
    ObjectId Object;
};

/// The sun's shadows in one pass. Off without a light, with a shadow distance of 0 or when
/// nothing casts into the part of the view within that distance.
struct ShadowState {
    bool Enabled = false;
    int Resolution = 1024;                ///< shadow map texels along each side
    glm::mat4 LightViewProjection{1.0f};  ///< world to the shadow map's clip space
    float Distance = 0.0f;                ///< view depth where shadows end
    float TexelSize = 0.0f;               ///< metres of the world per shadow map texel
    std::vector<ShadowCaster> Casters;    ///< sorted by mesh, so that equal meshes draw as one batch

    /// Whether an object's mesh is drawn into this pass's shadow map.
    bool Casts(const GameObject* object) const;
};

struct CameraPass {
    ObjectId CameraId;
    std::string CameraName;
    uint64_t TargetId = 0;  ///< render texture id, 0 for the screen
    std::shared_ptr<RenderTexture> Target;
    int TargetWidth = 0;
    int TargetHeight = 0;
    PixelRect Viewport;
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::vec3 CameraPosition{0.0f};
    CameraClearFlags Clear = CameraClearFlags::SolidColor;
    engine::Color Background;
    LightState Light;
    ShadowState Shadows;
    std::vector<MeshDraw> Opaque;  ///< sorted by material, then mesh, then receivers first, then near to far
    std::vector<MeshDraw> Transparent;  ///< sorted far to near
    std::vector<DynamicDraw> Dynamic;

    /// The draw of an object's mesh in this pass, or null when it was not visible.
    const MeshDraw* Find(const GameObject* object) const;
    bool Draws(const GameObject* object) const { return Find(object) != nullptr; }
    size_t MeshCount() const { return Opaque.size() + Transparent.size(); }
};

struct FrameDrawList {
    int64_t Frame = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    std::vector<CameraPass> Passes;  ///< render-texture passes first, then the screen's, by depth
    UIDrawList UI;

    /// The first pass of a camera by its object's name, or null.
    const CameraPass* FindPass(std::string_view cameraName) const;
};

}  // namespace engine
