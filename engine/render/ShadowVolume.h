#pragma once
/// The box of space the sun's shadow map covers for one camera: the part of the camera's view
/// within the shadow distance, wrapped in a sphere (so the box keeps its size as the camera turns)
/// and moved in whole texels (so shadow edges stay put as the camera moves). Casters are the
/// objects whose shadow, swept along the light, can reach that part of the view; the box's depth
/// reaches towards the sun as far as they need.
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

/// A camera's eye and view as the volume is fitted to them.
struct ShadowView {
    glm::vec3 Eye{0.0f};
    glm::vec3 Forward{0, 0, 1};
    glm::vec3 Right{1, 0, 0};
    glm::vec3 Up{0, 1, 0};
    float FieldOfView = 60.0f;  ///< vertical, degrees
    float Aspect = 1.0f;
    float NearPlane = 0.3f;
    float FarPlane = 1000.0f;
};

class ShadowVolume {
public:
    /// `lightDirection` is where the light travels; `distance` is the view depth shadows reach.
    ShadowVolume(const ShadowView& view, glm::vec3 lightDirection, float distance, int resolution);

    /// False when the distance ends before the near plane: there is nothing to shade.
    bool IsEmpty() const { return _empty; }
    /// True when an object of these local bounds can throw shadow into the part of the view
    /// within the distance; the volume's depth then reaches back to it.
    bool Catch(const Bounds& local, const glm::mat4& model);
    /// World to the shadow map's clip space (x, y and depth in -1..1).
    glm::mat4 ViewProjection() const;
    /// Metres of the world per shadow map texel.
    float TexelSize() const { return _texel; }
    /// View depth where shadows end (the distance, cut at the far plane).
    float Distance() const { return _distance; }

private:
    bool _empty = true;
    float _distance = 0.0f;
    float _radius = 0.0f;
    float _texel = 0.0f;
    glm::vec3 _light{0, -1, 0};
    std::array<glm::vec4, 6> _planes{};  // the view within the distance: inward normal, offset
    glm::mat3 _axes{1.0f};               // rows: the light's right, up and forward
    glm::vec3 _center{0.0f};             // in the light's axes, x and y on the texel grid
    float _nearDepth = 0.0f;             // along the light, the nearest depth drawn
};

}  // namespace engine
