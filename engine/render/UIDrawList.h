#pragma once
/// The UI as a back end draws it: textured, tinted quads in screen pixels (origin bottom-left),
/// in drawing order, over every camera's picture. A quad shows a content image, a render texture,
/// the font atlas (text) or plain colour.
#include "engine/content/Media.h"
#include "engine/reflect/Color.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class RenderTexture;

struct UIQuad {
    enum class Source { Colour, Image, RenderTexture, Font };
    Source From = Source::Colour;
    glm::vec2 Corners[4];  ///< bottom-left, bottom-right, top-right, top-left, in pixels
    glm::vec2 Uv[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    engine::Color Tint;
    engine::Texture Image;  ///< for Source::Image
    /// For Source::Image: the part of the image (pixels from its top left) the uv run over.
    std::optional<engine::SpriteRect> SpriteRect;
    std::shared_ptr<RenderTexture> Render;  ///< for Source::RenderTexture
};

struct UIDrawList {
    std::vector<UIQuad> Quads;

    /// An axis-aligned quad from its bottom-left corner.
    UIQuad& AddRect(glm::vec2 position, glm::vec2 size, engine::Color tint);
    void Clear() { Quads.clear(); }
};

}  // namespace engine
