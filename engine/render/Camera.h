#pragma once
/// A camera in the game's space (+X right, +Y up, +Z forward). Screen points are in pixels with
/// the origin at the bottom left of the screen and z the distance in front of the camera; viewport
/// points are the same in [0, 1]. The drawing back ends read the fields; game code uses the
/// conversions.
#include "engine/content/LayerMask.h"
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};  ///< unit length
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

/// Part of the screen a camera draws into, in viewport units.
struct ViewportRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 1.0f;
    float Height = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("X", X);
        v("Y", Y);
        v("Width", Width);
        v("Height", Height);
    }
};

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
ENGINE_ENUM_NAMES(CameraClearFlags, {{CameraClearFlags::SolidColor, "SolidColor"},
                                     {CameraClearFlags::Depth, "Depth"},
                                     {CameraClearFlags::Nothing, "Nothing"}});

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float FieldOfView = 60.0f;  ///< vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    ViewportRect Rect;
    /// Cameras draw in ascending order of depth; the last one ends up on top.
    float Depth = 0.0f;
    CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
    engine::Color BackgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Layers this camera draws.
    LayerMask CullingMask = LayerMask::Everything();
    /// Drawn into this texture instead of the screen; its size then sets the camera's pixel size.
    std::shared_ptr<RenderTexture> TargetTexture;

    template <class V>
    void Visit(V& v) {
        v("FieldOfView", FieldOfView);
        v("NearClipPlane", NearClipPlane);
        v("FarClipPlane", FarClipPlane);
        v("Rect", Rect);
        v("Depth", Depth);
        v("ClearFlags", ClearFlags);
        v("BackgroundColor", BackgroundColor);
        v("CullingMask", CullingMask);
    }

    /// Draws this camera now, even while it is disabled (into its target texture, or onto the
    /// screen under the frame's picture). Without a renderer it does nothing.
    void Render();

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    /// Pixel size of what the camera draws into: its target texture, else the screen.
    int TargetWidth() const;
    int TargetHeight() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    /// `screen.z` is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    /// From the camera's position through the screen point (z ignored).
    Ray ScreenPointToRay(glm::vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
