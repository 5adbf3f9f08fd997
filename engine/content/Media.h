#pragma once
/// Images named by content, by path under the content root ("Images/Crosshair.png"). Only the
/// reference lives here; the renderer loads the pixels when it draws them.
#include "engine/reflect/FieldTraits.h"

#include <optional>
#include <string>

namespace engine {

/// A texture by path. Content: "Images/Sky.png", {"path": "..."} or null.
struct Texture {
    std::string path;

    bool IsEmpty() const { return path.empty(); }
    friend bool operator==(const Texture&, const Texture&) = default;
};
ENGINE_CUSTOM_LEAF(Texture);

/// A rectangle of an image in pixels, from its top-left corner.
struct SpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

/// A sprite: an image by path and, optionally, the part of it to draw. Content: "Images/Icons.png",
/// {"path": "...", "rect": [x, y, width, height]} (or a rect {"x","y","width","height"}) or null.
struct Sprite {
    std::string path;
    std::optional<SpriteRect> rect;  ///< none: the whole image

    bool IsEmpty() const { return path.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};
ENGINE_CUSTOM_LEAF(Sprite);

}  // namespace engine
