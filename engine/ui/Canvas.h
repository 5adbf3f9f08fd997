#pragma once
/// The root of a UI tree and what draws it. A canvas has a reference resolution and a scale
/// factor; canvas space is in reference units from (0, 0) at the bottom left, screen space in
/// pixels from the bottom left (screen = canvas × scale factor for a screen canvas). The draw
/// walk lists the visible widgets of a canvas in draw order (hierarchy order, later on top) with
/// everything a back end needs: their screen corners, tint and clipping.
#include "engine/reflect/Color.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <vector>

namespace engine {

class Graphic;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
ENGINE_ENUM_NAMES(CanvasRenderMode, {{CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                     {CanvasRenderMode::WorldSpace, "WorldSpace"}})

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENGINE_ENUM_NAMES(CanvasScaleMode, {{CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                    {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}})

/// One widget to draw.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    /// Bottom-left, top-left, top-right, bottom-right: screen pixels for a screen canvas, canvas
    /// space (the canvas object's local plane, before its transform) for a world-space canvas.
    std::array<glm::vec2, 4> corners{};
    /// The graphic's colour with its alpha multiplied by the fade groups above it.
    Color color;
    /// Set when a mask above clips it: the visible part, in the corners' space.
    bool clipped = false;
    UIRect clipRect;
};

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Canvases draw in ascending order; the last is on top and hit first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: the scale factor as given.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize: the design size, and how far the width (0) or the height (1) decides.
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    /// A world-space canvas's size in its own units.
    glm::vec2 worldSize{100.0f, 100.0f};

    template <class V>
    void Visit(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("scaleMode", scaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("worldSize", worldSize);
    }

    /// Screen pixels per canvas unit (1 for a world-space canvas).
    float ScaleFactor() const;
    /// The canvas rectangle's size in canvas units.
    glm::vec2 Size() const;
    bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    glm::vec2 CanvasToScreen(glm::vec2 p) const { return p * ScaleFactor(); }
    glm::vec2 ScreenToCanvas(glm::vec2 p) const;

    /// The visible widgets in draw order: active in hierarchy, enabled, and not fully faded out by
    /// the fade groups above them.
    std::vector<UIDrawItem> CollectDrawItems() const;

    /// What the walk knows at a graphic.
    struct WalkState {
        float alpha = 1.0f;          ///< product of the fade groups above
        bool blocksRaycasts = true;  ///< no fade group above turns raycasts off
        bool clipped = false;
        UIRect clip;               ///< in the corners' space, when clipped
        UIRect rect;               ///< the graphic's rectangle in its own space
        glm::mat3 toCanvas{1.0f};  ///< its own space to canvas space
    };
    /// Every enabled graphic on an active object of this canvas in draw order, faded out or not.
    void WalkGraphics(const std::function<void(Graphic&, const WalkState&)>& visit) const;

    /// Enabled root canvases (no canvas above them) on active objects, in draw order: ascending
    /// sorting order, then the order they were enabled.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

/// Fades a UI subtree and decides whether it takes pointer input.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Starts a fresh fade: the groups above do not multiply in.
    bool ignoreParentGroups = false;

    template <class V>
    void Visit(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    /// The alpha its subtree is drawn with at `object`: the product of the enabled groups on the
    /// object and above it (up to the first that ignores its parents).
    static float AlphaAt(const GameObject& object);
    /// False when an enabled group on the object or above it does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& object);
    /// False when an enabled group on the object or above it is not interactable.
    static bool InteractableAt(const GameObject& object);
};

/// Clips its subtree, drawing and pointer hits, to its own rectangle.
class RectMask2D : public Component {
public:
    /// The screen rectangle that the masks above `object` leave visible; false when none clips.
    static bool ClipAt(const GameObject& object, UIRect& clip);
};

}  // namespace engine
