#pragma once
/// A camera in the game's space (+X right, +Y up, +Z forward). Screen points are in pixels with
/// the origin at the bottom left of the screen and z the distance in front of the camera; viewport
/// points are the same in [0, 1]. The drawing back ends read the fields; game code uses the
/// conversions.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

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

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float FieldOfView = 60.0f;  ///< vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    ViewportRect Rect;
    /// Cameras draw in ascending order of depth; the last one ends up on top.
    float Depth = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("FieldOfView", FieldOfView);
        v("NearClipPlane", NearClipPlane);
        v("FarClipPlane", FarClipPlane);
        v("Rect", Rect);
        v("Depth", Depth);
    }

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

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
