// Layer masks as numbers or name lists. The name table is process-wide, set from content.
#include "engine/content/LayerMask.h"

#include "engine/reflect/CustomLeaf.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace engine {
namespace {

// Built on first use, so code running during static initialisation can already call in here. It
// stays empty until SetLayerNames fills it.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

// A wrong type or an out-of-range number leaves the mask as it was. In a list, a bad item is
// reported and skipped while the rest still count: with the table {"Default", "", "Water"},
// ["Default", "Water"] gives 1 | 4 = 5.
void ReadMask(const nlohmann::json& j, LayerMask& mask, CustomLeafReader& reader) {
    if (j.is_number_integer()) {
        // -1 (every layer) and other signed masks are the same 32 bits as their unsigned form.
        bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= 0xFFFFFFFFull
                                           : j.get<std::int64_t>() >= INT32_MIN;
        if (!fits) return reader.Error("is out of range for a layer mask");
        // Conversion to 32 bits wraps modulo 2^32, so -1 becomes 0xFFFFFFFF.
        mask.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
        return;
    }
    if (!j.is_array()) return reader.Error("expects a mask number or a list of layer names");
    if (Names().empty()) return reader.Error("lists layer names, but no layer names are set");
    // Collected apart from `mask`, so a list replaces the old bits instead of adding to them.
    LayerMask read;
    for (const auto& item : j) {
        if (!item.is_string()) {
            reader.Error("expects layer names as strings");
            continue;
        }
        int layer = LayerMask::NameToLayer(item.get_ref<const std::string&>());
        if (layer < 0)
            reader.Error("names unknown layer \"" + item.get<std::string>() + "\"");
        else
            read.value |= 1u << layer;
    }
    mask = read;
}

}  // namespace

LayerMask LayerMask::FromNames(const std::vector<std::string>& names) {
    LayerMask mask;
    for (const std::string& name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask.value |= 1u << layer;
    return mask;
}

// Masks hold bit positions, not names, so changing the table does not alter masks already read.
// The limit of 32 keeps every `1u << layer` within the 32-bit value.
void LayerMask::SetLayerNames(std::vector<std::string> names) {
    if (names.size() > 32) throw std::logic_error("there are at most 32 layers");
    Names() = std::move(names);
}

const std::vector<std::string>& LayerMask::LayerNames() {
    return Names();
}

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // Unnamed layers are stored as "", so without this test an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    const auto& names = Names();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return layer >= 0 && static_cast<std::size_t>(layer) < names.size() ? names[layer] : std::string();
}

// Masks are written as numbers even when they were read from names, so written content does not
// depend on the name table.
void RegisterLayerMaskCodec() {
    RegisterCustomLeafCodec<LayerMask>(
        "LayerMask", &ReadMask,
        [](const LayerMask& mask, nlohmann::ordered_json& out, const WriteOptions&) { out = mask.value; });
}

}  // namespace engine
