/*
 * Keeps the list of enabled canvases and flattens a canvas's object tree into draw items. Walk
 * goes down parent first, handing fade, raycast, clip and placement state to the children by
 * value, and calls a visitor for each graphic; CollectDrawItems is such a visitor. The static
 * queries of CanvasGroup and RectMask2D find fade, input and clipping for a single object by
 * climbing from it instead, so a change to those rules in Walk concerns them too.
 */
#include "engine/ui/Canvas.h"

#include "engine/app/Application.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Kept in the order of enabling, which RootCanvases relies on for ties. The pointers are raw, so
// OnDisable has to take a canvas out before it goes away.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Starts at the parent, so a canvas is not counted as above itself. Walk passes through nested
// canvases, so listing them as roots too would draw their graphics twice.
bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.ParentObject(); o; o = o->ParentObject())
        if (FirstComponentAs<Canvas>(*o)) return true;
    return false;
}

// `state.rect` and `state.toCanvas` are the object's own; children get theirs from them.
void Walk(const GameObject& object, Canvas::WalkState state, float scale,
          const std::function<void(Graphic&, const Canvas::WalkState&)>& visit) {
    if (!object.ActiveInHierarchy()) return;
    // All groups and masks of the object are applied before its graphics are visited, so a graphic
    // listed ahead of a group on the same object is still faded by it.
    for (Component* c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* group = ComponentAs<CanvasGroup>(c)) {
            // With 0.5 from above and 0.4 here the subtree gets 0.2, or 0.4 when the parents are
            // ignored.
            state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
            // Only ever turned off on the way down; a group that ignores its parents does not turn
            // it back on.
            if (!group->blocksRaycasts) state.blocksRaycasts = false;
        } else if (ComponentAs<RectMask2D>(c)) {
            // The clip is the upright box around the corners: a 100 by 100 mask turned by 45
            // degrees clips to about 141 by 141.
            const auto corners = ui::Corners(state.rect, state.toCanvas, scale);
            const UIRect own = UIRect::Bounds(corners.data(), corners.size());
            state.clip = state.clipped ? state.clip.Intersect(own) : own;
            state.clipped = true;
        }
    }
    for (Component* c : object.Components())
        if (auto* graphic = ComponentAs<Graphic>(c); graphic && graphic->Enabled()) visit(*graphic, state);
    // Saved because the loop overwrites both fields for each child; without the copies a second
    // child would be placed inside the first.
    const UIRect rect = state.rect;
    const glm::mat3 toCanvas = state.toCanvas;
    for (const Transform* child : object.GetTransform()->Children()) {
        const GameObject& o = *child->GetGameObject();
        if (!o.ActiveSelf()) continue;
        state.rect = ui::LocalRectIn(o, rect);
        state.toCanvas = toCanvas * ui::LocalToParentIn(o, rect);
        Walk(o, state, scale, visit);
    }
}

}  // namespace

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1.0f;
    // A factor of zero or less counts as 1, since Size and ScreenToCanvas divide by it.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blended in log space so that doubling one side and halving the other cancel out.
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For an 800 by 600 reference on a 1600 by 600 screen the logs are 1 and 0, so a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const {
    if (!IsScreenSpace()) return worldSize;
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const {
    return p / ScaleFactor();
}

void Canvas::WalkGraphics(const std::function<void(Graphic&, const WalkState&)>& visit) const {
    GameObject* object = GetGameObject();
    if (!object) return;
    WalkState root;
    const glm::vec2 size = Size();
    root.rect = {0.0f, 0.0f, size.x, size.y};
    Walk(*object, root, IsScreenSpace() ? ScaleFactor() : 1.0f, visit);
}

std::vector<UIDrawItem> Canvas::CollectDrawItems() const {
    std::vector<UIDrawItem> items;
    const float scale = IsScreenSpace() ? ScaleFactor() : 1.0f;
    WalkGraphics([&](Graphic& graphic, const WalkState& state) {
        // Tests the groups' fade only: a graphic whose own colour has alpha 0 still gets an item.
        // Written as a negation so that a NaN alpha is skipped as well.
        if (!(state.alpha > 0.0f)) return;
        UIDrawItem item;
        item.graphic = &graphic;
        item.corners = ui::Corners(state.rect, state.toCanvas, scale);
        item.color = graphic.color;
        item.color.a *= state.alpha;
        item.clipped = state.clipped;
        item.clipRect = state.clip;
        items.push_back(item);
    });
    return items;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : EnabledCanvases())
        if (!HasCanvasAbove(*c->GetGameObject())) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    // Every enabled group on an object is multiplied in before the stop is honoured. With 0.5
    // here, 0.8 on a parent that ignores its parents and 0.5 above that, the result is 0.4.
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            alpha *= g->alpha;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return alpha;
}

// Climbs to the top regardless of ignoreParentGroups, which affects only alpha.
bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->ParentObject())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->blocksRaycasts) return false;
    return true;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->ParentObject())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

// A mask on the object itself counts too. `clip` is written only when a mask is found, so read it
// only after a true result.
bool RectMask2D::ClipAt(const GameObject& object, UIRect& clip) {
    bool clipped = false;
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        const RectMask2D* mask = FirstComponentAs<RectMask2D>(*o);
        if (!mask || !mask->Enabled()) continue;
        const auto corners = ui::ScreenCorners(*o);
        const UIRect own = UIRect::Bounds(corners.data(), corners.size());
        clip = clipped ? clip.Intersect(own) : own;
        clipped = true;
    }
    return clipped;
}

}  // namespace engine
