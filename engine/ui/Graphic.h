#pragma once
/// The drawable widgets. Each keeps what a back end needs to draw it as plain fields; the canvas
/// walk (Canvas::CollectDrawItems) supplies where. A graphic with `raycastTarget` takes pointer
/// hits inside its rectangle.
#include "engine/content/Media.h"
#include "engine/reflect/Color.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class RenderTexture;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    /// The RectTransform on its object, or null (then it fills its parent).
    RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
    /// Its rectangle in its own space.
    UIRect Rect() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
ENGINE_ENUM_NAMES(ImageType, {{ImageType::Simple, "Simple"},
                              {ImageType::Sliced, "Sliced"},
                              {ImageType::Tiled, "Tiled"},
                              {ImageType::Filled, "Filled"}})

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_ENUM_NAMES(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                               {FillMethod::Vertical, "Vertical"},
                               {FillMethod::Radial90, "Radial90"},
                               {FillMethod::Radial180, "Radial180"},
                               {FillMethod::Radial360, "Radial360"}})

/// A sprite (or a plain tinted rectangle without one), optionally filled in part.
class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top; for
    /// the radial ones 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class V>
    void Visit(V& v) {
        VisitBase<Graphic>(v, *this);
        v("sprite", sprite);
        v("type", type);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
    }

    void SetSprite(const Sprite& s) { sprite = s; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
};

/// A texture drawn through a rectangle of it in normalised units (x, y from the bottom left).
class RawImage : public Graphic {
public:
    Texture texture;
    UIRect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Set at run time: a camera's render texture, shown instead of `texture`.
    std::shared_ptr<RenderTexture> renderTexture;

    template <class V>
    void Visit(V& v) {
        VisitBase<Graphic>(v, *this);
        v("texture", texture);
        v("uvRect", uvRect);
    }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENGINE_ENUM_NAMES(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                               {TextAnchor::UpperCenter, "UpperCenter"},
                               {TextAnchor::UpperRight, "UpperRight"},
                               {TextAnchor::MiddleLeft, "MiddleLeft"},
                               {TextAnchor::MiddleCenter, "MiddleCenter"},
                               {TextAnchor::MiddleRight, "MiddleRight"},
                               {TextAnchor::LowerLeft, "LowerLeft"},
                               {TextAnchor::LowerCenter, "LowerCenter"},
                               {TextAnchor::LowerRight, "LowerRight"}})

/// A piece of a label: plain text, or an inline sprite named by a tag.
struct TextRun {
    enum class Kind { Text, Sprite } kind = Kind::Text;
    /// The text, or the sprite's name (or its index as written, for `<sprite=3>`).
    std::string value;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// A text label. With `richText`, `<sprite name="Coin">` (quotes optional) and `<sprite=3>` tags
/// stand for sprites of the label's sprite sheet.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    /// The sheet inline sprite tags draw from.
    Texture spriteSheet;

    template <class V>
    void Visit(V& v) {
        VisitBase<Graphic>(v, *this);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("richText", richText);
        v("spriteSheet", spriteSheet);
    }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    /// The label cut into plain text and inline sprites (one text run without `richText`).
    std::vector<TextRun> Runs() const;
};

}  // namespace engine
