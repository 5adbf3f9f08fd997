/*
 * Keeps a list of the enabled cameras and converts points between world, viewport and screen.
 * OnEnable and OnDisable maintain the list that Main and AllCameras read. The conversions share
 * one chain: the target's size and Rect give the pixel size, that gives the aspect, and the aspect
 * feeds the projection. ScreenToWorldPoint runs the chain backwards without inverting a matrix, so
 * it has to use the same field of view limits as ProjectionMatrix.
 */
#include "engine/render/Camera.h"

#include "engine/app/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Holds plain pointers it does not own, so a camera has to leave the list through OnDisable before
// it is destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* camera : EnabledCameras())
        if (camera->GetGameObject()->CompareTag(MainCameraTag)) return camera;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while walking it invalidates the
// iterators.
const std::vector<Camera*>& Camera::AllCameras() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

void Camera::Render() {
    if (SceneRenderer* renderer = SceneRenderer::Current()) renderer->RenderCameraNow(*this);
}

int Camera::TargetWidth() const {
    return TargetTexture ? TargetTexture->Width() : Screen::Width();
}

int Camera::TargetHeight() const {
    return TargetTexture ? TargetTexture->Height() : Screen::Height();
}

// A target 1920 wide with a Rect.Width of 0.5 gives 960. The minimum of 1 keeps Aspect from
// dividing by zero.
int Camera::PixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(TargetWidth() * std::clamp(Rect.Width, 0.0f, 1.0f))));
}

int Camera::PixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(TargetHeight() * std::clamp(Rect.Height, 0.0f, 1.0f))));
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    // Scale of the camera's object does not distort the view.
    const Transform* t = GetTransform();
    // The inverse rotation is applied after the move by -position, so an unrotated camera at (0,
    // 0, -10) sees the world origin at z = 10.
    const glm::mat4 rotation = glm::mat4_cast(glm::inverse(t->Rotation()));
    return glm::translate(rotation, -t->Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(NearClipPlane, 1e-4f);
    // Keeps far beyond near: near 0.3 with far 0.1 gives a far plane of 0.3003.
    const float farPlane = std::max(FarClipPlane, nearPlane * 1.001f);
    const float fov = std::clamp(FieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // Points behind the camera mirror, as they do for any projection; z tells them apart.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {(Rect.X + viewport.x * Rect.Width) * TargetWidth(),
            (Rect.Y + viewport.y * Rect.Height) * TargetHeight(), viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const float vx = (screen.x / TargetWidth() - Rect.X) / Rect.Width;
    const float vy = (screen.y / TargetHeight() - Rect.Y) / Rect.Height;
    const float halfHeight = std::tan(glm::radians(std::clamp(FieldOfView, 1e-3f, 179.0f)) * 0.5f);
    // At z = 10 and 60 degrees, the top edge (vy = 1) lies tan(30°) * 10, about 5.77, above the
    // axis.
    const glm::vec3 local{(vx * 2.0f - 1.0f) * halfHeight * Aspect() * screen.z,
                          (vy * 2.0f - 1.0f) * halfHeight * screen.z, screen.z};
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * local;
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
    const glm::vec3 origin = GetTransform()->Position();
    // Any positive depth gives the same direction; 1 keeps the difference from being zero.
    const glm::vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, glm::normalize(through - origin)};
}

}  // namespace engine
