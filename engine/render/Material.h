#pragma once
/// A material: a tint ("_Color"), a main texture ("_MainTex", a content image or a render texture)
/// and textures with offset and scale per named property ("_Noise", "_BumpMap", ...). Lit materials
/// take the scene's light, shadows and fog; unlit ones show their colour as it is. Opaque meshes
/// cast shadows unless their material opts out. Renderers share one
/// material per distinct content setting, so equal objects draw in one batch.
#include "engine/content/Media.h"
#include "engine/reflect/Color.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderTexture;

/// A texture property besides "_MainTex" ("_Noise", ...) as content writes it.
struct MaterialTexture {
    std::string Name;
    engine::Texture File;
    glm::vec2 Offset{0.0f};
    glm::vec2 Scale{1.0f};

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("File", File);
        v("Offset", Offset);
        v("Scale", Scale);
    }
    friend bool operator==(const MaterialTexture&, const MaterialTexture&) = default;
};

/// How content writes a renderer's material.
struct MaterialSettings {
    engine::Color Color;
    engine::Texture MainTexture;
    glm::vec2 TextureOffset{0.0f};
    glm::vec2 TextureScale{1.0f};
    bool Unlit = false;
    bool CastShadows = true;
    /// A portal's surface: see Material::PortalSurface.
    bool PortalSurface = false;
    /// Further texture properties, set in list order (a later entry of the same name wins).
    std::vector<MaterialTexture> Textures;

    template <class V>
    void Visit(V& v) {
        v("Color", Color);
        v("MainTexture", MainTexture);
        v("TextureOffset", TextureOffset);
        v("TextureScale", TextureScale);
        v("Unlit", Unlit);
        v("CastShadows", CastShadows);
        v("PortalSurface", PortalSurface);
        v("Textures", Textures);
    }
    friend bool operator==(const MaterialSettings&, const MaterialSettings&) = default;
};

class Material {
public:
    static constexpr const char* ColorProperty = "_Color";
    static constexpr const char* MainTextureProperty = "_MainTex";

    struct TextureSlot {
        engine::Texture File;
        std::shared_ptr<RenderTexture> Render;  ///< shown instead of File when set
        glm::vec2 Offset{0.0f};
        glm::vec2 Scale{1.0f};
    };

    Material() = default;
    explicit Material(const MaterialSettings& settings);

    std::string Name;
    bool Unlit = false;
    /// Opaque meshes with this material are drawn into the sun's shadow map (transparent ones never are).
    bool CastShadows = true;
    /// A portal's surface: the main texture is read at the pixel's place on the screen (so that a
    /// picture taken from the viewer's place lines up with what lies behind), shifted by the
    /// vertex colour's red and green (a ripple) instead of being tinted by it.
    bool PortalSurface = false;

    engine::Color GetColor() const { return _color; }
    void SetColor(engine::Color color) { _color = color; }
    /// Every material has "_Color" and "_MainTex"; other properties exist once set.
    bool HasProperty(std::string_view name) const;
    engine::Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, engine::Color color);

    void SetTexture(std::string_view name, engine::Texture texture);
    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture);
    void SetTextureOffset(std::string_view name, glm::vec2 offset);
    void SetTextureScale(std::string_view name, glm::vec2 scale);
    glm::vec2 GetTextureOffset(std::string_view name) const;
    glm::vec2 GetTextureScale(std::string_view name) const;
    /// The slot of a texture property, or null when never set.
    const TextureSlot* FindTexture(std::string_view name) const;
    const TextureSlot& MainTexture() const { return _main; }

    /// The shared material of a content setting (the same object for equal settings).
    static std::shared_ptr<Material> Shared(const MaterialSettings& settings);
    /// Forgets shared materials no renderer uses any more.
    static void TrimShared();

private:
    TextureSlot& Slot(std::string_view name);

    engine::Color _color;
    TextureSlot _main;
    std::map<std::string, TextureSlot, std::less<>> _textures;
    std::map<std::string, engine::Color, std::less<>> _colors;
};

}  // namespace engine
