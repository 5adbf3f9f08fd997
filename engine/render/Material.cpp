/*
 * Stores a material's colours and texture slots by property name, and shares one material among
 * equal content settings. The main colour and main texture live in their own members; other names
 * go through the maps, so each accessor tests for the reserved name first. Setters create a
 * missing entry, while getters fall back to a default and leave the maps alone.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTexture.h"

#include <vector>

namespace engine {

Material::Material(const MaterialSettings& settings)
    : Unlit(settings.Unlit), CastShadows(settings.CastShadows), PortalSurface(settings.PortalSurface), _color(settings.Color) {
    _main.File = settings.MainTexture;
    _main.Offset = settings.TextureOffset;
    _main.Scale = settings.TextureScale;
    for (const MaterialTexture& texture : settings.Textures) {
        // Slot finds or creates, so a repeated name overwrites the earlier entry, and an entry
        // named "_MainTex" overwrites the three main values set above.
        TextureSlot& slot = Slot(texture.Name);
        slot.File = texture.File;
        slot.Offset = texture.Offset;
        slot.Scale = texture.Scale;
    }
}

bool Material::HasProperty(std::string_view name) const {
    return name == ColorProperty || name == MainTextureProperty || _textures.contains(name) ||
           _colors.contains(name);
}

Color Material::GetColor(std::string_view name) const {
    if (name == ColorProperty) return _color;
    const auto it = _colors.find(name);
    // An unset colour reads as transparent black.
    return it == _colors.end() ? Color{0, 0, 0, 0} : it->second;
}

void Material::SetColor(std::string_view name, Color color) {
    if (name == ColorProperty) {
        _color = color;
        return;
    }
    // The maps compare with std::less<>, so a string_view is looked up without building a string;
    // only a new name allocates one.
    const auto it = _colors.find(name);
    if (it != _colors.end())
        it->second = color;
    else
        _colors.emplace(std::string(name), color);
}

// The reference stays valid when other slots are added, as std::map does not move its nodes.
Material::TextureSlot& Material::Slot(std::string_view name) {
    if (name == MainTextureProperty) return _main;
    const auto it = _textures.find(name);
    if (it != _textures.end()) return it->second;
    return _textures.emplace(std::string(name), TextureSlot{}).first->second;
}

const Material::TextureSlot* Material::FindTexture(std::string_view name) const {
    if (name == MainTextureProperty) return &_main;
    const auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, Texture texture) {
    TextureSlot& slot = Slot(name);
    slot.File = std::move(texture);
    // A render texture hides File, so it must go for the new image to show.
    slot.Render.reset();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture) {
    // File is kept, so passing null here brings the content image back.
    Slot(name).Render = std::move(texture);
}

void Material::SetTextureOffset(std::string_view name, glm::vec2 offset) {
    // Creates the slot if needed, so HasProperty is true afterwards even with no texture set.
    Slot(name).Offset = offset;
}

void Material::SetTextureScale(std::string_view name, glm::vec2 scale) {
    Slot(name).Scale = scale;
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    return slot ? slot->Offset : glm::vec2(0.0f);
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* slot = FindTexture(name);
    // The same default as a fresh slot: scale 1, as offset 0 above.
    return slot ? slot->Scale : glm::vec2(1.0f);
}

namespace {

struct SharedEntry {
    // The lookup key, which does not follow later changes to Value.
    MaterialSettings Settings;
    std::shared_ptr<Material> Value;
};

std::vector<SharedEntry>& SharedMaterials() {
    static std::vector<SharedEntry> entries;
    return entries;
}

}  // namespace

std::shared_ptr<Material> Material::Shared(const MaterialSettings& settings) {
    for (const SharedEntry& e : SharedMaterials())
        if (e.Settings == settings) return e.Value;
    auto material = std::make_shared<Material>(settings);
    SharedMaterials().push_back({settings, material});
    return material;
}

void Material::TrimShared() {
    // A count of 1 means only this list holds the material; with one renderer also holding it the
    // count is 2 and it stays.
    std::erase_if(SharedMaterials(), [](const SharedEntry& e) { return e.Value.use_count() == 1; });
}

}  // namespace engine
