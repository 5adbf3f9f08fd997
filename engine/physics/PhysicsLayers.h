#pragma once
/// The 32 physics layers: their names and which pairs collide (a symmetric 32×32 matrix), as
/// content sets them, plus name/mask helpers over the world's current table.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Plain settings record: up to 32 names ("" for an unused layer) and up to 32 rows, row i being
/// the mask of layers that layer i collides with. Missing rows collide with everything; the world
/// keeps the matrix symmetric (a pair collides only when both rows say so).
struct PhysicsLayers {
    std::vector<std::string> Names;
    std::vector<uint32_t> CollisionMatrix;

    /// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; all collide.
    static PhysicsLayers Defaults();
    /// Both rows present and symmetric, names padded to 32.
    void Normalize();
    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collide);

    template <class V>
    void Visit(V& v) {
        v("names", Names);
        v("collisionMatrix", CollisionMatrix);
    }
};

/// Layer names and masks, read from the physics world's table.
class Layers {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast": what rays and casts search by default.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// The layers that collide with `layer` by the collision matrix (0 when out of range).
    static uint32_t CollisionMaskOf(int layer);
};

}  // namespace engine
