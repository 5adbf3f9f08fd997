#pragma once
/// Which of the 32 layers collide: a symmetric 32×32 matrix, row i the mask of the layers layer i
/// collides with. The names of the layers live in the project's layer table (game content), which
/// feeds this matrix to the physics world; the engine keeps no second name table.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
public:
    static constexpr int LayerCount = 32;

    /// Every pair collides.
    LayerCollisionMatrix() { _rows.fill(0xFFFFFFFFu); }

    /// Out-of-range layers collide with nothing.
    bool Collides(int a, int b) const {
        return InRange(a) && InRange(b) && ((_rows[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
    }
    /// Both directions at once, so the matrix stays symmetric; out-of-range layers are ignored.
    void SetCollides(int a, int b, bool collide) {
        if (!InRange(a) || !InRange(b)) return;
        Set(a, b, collide);
        Set(b, a, collide);
    }
    /// The layers that collide with `layer` (0 when out of range).
    uint32_t Row(int layer) const { return InRange(layer) ? _rows[static_cast<std::size_t>(layer)] : 0u; }

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

private:
    static bool InRange(int layer) { return layer >= 0 && layer < LayerCount; }
    void Set(int a, int b, bool on) {
        uint32_t& row = _rows[static_cast<std::size_t>(a)];
        row = on ? (row | (1u << b)) : (row & ~(1u << b));
    }
    std::array<uint32_t, LayerCount> _rows{};
};

/// Layer masks the queries use by default.
struct Layers {
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast": what rays and casts search by default.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
};

}  // namespace engine
