#pragma once
/// A set of the 32 layers, for casts and filters. Content writes it as a number (the bit mask,
/// -1 for every layer) or as a list of layer names once a layer-name table is set.
#include "engine/reflect/FieldTraits.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask Everything() { return {0xFFFFFFFFu}; }
    static LayerMask Nothing() { return {0u}; }
    /// The mask of the named layers; an unknown name adds nothing.
    static LayerMask FromNames(const std::vector<std::string>& names);

    /// The layer-name table (index = layer, at most 32, "" for unnamed layers); content
    /// loading sets it once from its project settings.
    static void SetLayerNames(std::vector<std::string> names);
    static const std::vector<std::string>& LayerNames();
    /// The layer of a name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" when unnamed or out of range.
    static std::string LayerToName(int layer);

    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};
ENGINE_CUSTOM_LEAF(LayerMask);

}  // namespace engine
