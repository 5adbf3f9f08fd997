#pragma once
/// The project's layer table: the names of the 32 layers and the symmetric matrix of which layers
/// collide. Authored as the content asset "Layers" (`{"$type": "PhysicsLayers", ...}`); layer
/// masks read its names; the table in use feeds its matrix to the physics world (at Use, Rebuild
/// and SetCollides), which keeps the matrix but no names.
#include "engine/content/Asset.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Two layers, by name, that do not collide with each other (a layer may name itself).
struct LayerPair {
    std::string A;
    std::string B;

    template <class V>
    void Visit(V& v) {
        v("A", A);
        v("B", B);
    }
};

class PhysicsLayers : public engine::Asset {
public:
    static constexpr int LayerCount = 32;
    static constexpr const char* AssetName = "Layers";

    /// Index = layer; "" for an unnamed layer; fewer than 32 leaves the rest unnamed.
    std::vector<std::string> Names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    /// Every pair of layers collides except the pairs listed here.
    std::vector<LayerPair> IgnoredCollisions;

    template <class V>
    void Visit(V& v) {
        v("Names", Names);
        v("IgnoredCollisions", IgnoredCollisions);
    }
    /// More than 32 names, a name given twice, or a pair naming an unknown layer.
    bool Validate(std::string_view prefix) const override;

    /// Builds the matrix from the authored fields (a pair naming an unknown layer is passed over),
    /// dropping changes made by SetCollides. The first query builds it too.
    void Rebuild() const;
    /// Whether layers a and b (0..31) collide; throws std::out_of_range for other layers.
    bool Collides(int a, int b) const;
    /// Bit i set for every layer i that collides with `layer`.
    std::uint32_t CollisionMask(int layer) const;
    /// Changes one pair at run time (both directions).
    void SetCollides(int a, int b, bool collides);
    /// The layer of a name, or -1.
    int NameToLayer(std::string_view name) const;

    /// The table in use: the one given to Use, else the built-in default (the five standard
    /// layers, everything colliding).
    static PhysicsLayers& Current();
    /// Makes `layers` the table in use (rebuilding its matrix) and hands its names to layer masks.
    static void Use(std::shared_ptr<PhysicsLayers> layers);
    /// Loads the asset "Layers" and uses it; false, after the content's error line, when it is
    /// missing or broken, in which case the table in use stays.
    static bool LoadFromContent();
    /// Back to the built-in default (tests).
    static void Reset();

private:
    static void CheckLayer(int layer);

    mutable std::array<std::uint32_t, LayerCount> _masks{};
    mutable bool _built = false;
};

}  // namespace game
