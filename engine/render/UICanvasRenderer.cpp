/*
 * Turns the widgets of the screen-space root canvases into textured or coloured quads at the end
 * of a UI draw list. For each draw item the walk picks a path by the graphic's type: text is laid
 * out in lines, images may be partly filled, and the rest become one quad. Shapes are worked out
 * in the widget's unit square and mapped through a Frame to screen and uv together, so a partial
 * shape crops the picture instead of squeezing it. Masked widgets are cut last, once their quads
 * are in the list.
 */
#include "engine/render/UICanvasRenderer.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/ComponentCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// A point of a widget in its unit square (u, v from the bottom left) mapped to screen and uv.
struct Frame {
    glm::vec2 Origin, AxisU, AxisV;  // screen: origin + u * AxisU + v * AxisV
    glm::vec2 Uv0{0.0f}, Uv1{1.0f};  // uv at (0, 0) and (1, 1)

    glm::vec2 Screen(glm::vec2 p) const { return Origin + p.x * AxisU + p.y * AxisV; }
    glm::vec2 Uv(glm::vec2 p) const { return Uv0 + p * (Uv1 - Uv0); }
};

Frame FrameOf(const UIDrawItem& item) {
    // The canvas walk gives bottom-left, top-left, top-right, bottom-right.
    return {item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0]};
}

// A quad of the unit square's points a, b, c, d (counter-clockwise from the bottom left).
UIQuad& Emit(UIDrawList& list, const UIQuad& style, const Frame& f, glm::vec2 a, glm::vec2 b, glm::vec2 c,
             glm::vec2 d) {
    // The copy carries the tint and the picture source over; only the corners and uvs are
    // replaced.
    UIQuad q = style;
    const glm::vec2 points[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        q.Corners[i] = f.Screen(points[i]);
        q.Uv[i] = f.Uv(points[i]);
    }
    list.Quads.push_back(q);
    // The reference holds only until the next quad is added, as the vector may then move its
    // storage.
    return list.Quads.back();
}

// Where a ray from `pivot` at `angle` (radians, 0 = +x, counter-clockwise) leaves the unit square.
glm::vec2 RayToEdge(glm::vec2 pivot, float angle) {
    const glm::vec2 dir{std::cos(angle), std::sin(angle)};
    // Takes the nearest of the sides the ray heads for. Directions almost parallel to a side skip
    // it, which avoids dividing by nearly zero. From (0.5, 0.5) at angle 0 only the right side
    // counts: t is 0.5 and the result (1, 0.5).
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (1.0f - pivot.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -pivot.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1.0f - pivot.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -pivot.y / dir.y);
    return pivot + dir * t;
}

// A radial fill: triangles from the pivot swept over `sweep` radians from `start`, each a quad
// with a repeated corner. Corners of the square inside the sweep are sampled exactly.
void EmitRadial(UIDrawList& list, const UIQuad& style, const Frame& f, glm::vec2 pivot, float start,
                float sweep) {
    if (std::abs(sweep) < 1e-5f) return;
    // The two ends of the sweep, joined below by the square's corners that lie between them.
    // Without those corners a triangle would cut straight across a corner of the square.
    std::vector<float> angles{start, start + sweep};
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& c : corners) {
        const glm::vec2 d = c - pivot;
        // A corner that is itself the pivot, as in a 90 degree fill, has no direction.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // Bring the corner's angle into the sweep's turn.
        while (sweep > 0 ? a < start : a > start)
            a += sweep > 0 ? glm::two_pi<float>() : -glm::two_pi<float>();
        while (sweep > 0 ? a > start + glm::two_pi<float>() : a < start - glm::two_pi<float>())
            a -= sweep > 0 ? glm::two_pi<float>() : -glm::two_pi<float>();
        // A corner exactly on the far end is left out because that angle is already in the list.
        if (sweep > 0 ? a < start + sweep : a > start + sweep) angles.push_back(a);
    }
    // Neighbours in the list become triangles, so the angles must run in order from the start; a
    // negative sweep runs downwards.
    std::sort(angles.begin(), angles.end());
    if (sweep < 0) std::reverse(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p0 = RayToEdge(pivot, angles[i]), p1 = RayToEdge(pivot, angles[i + 1]);
        Emit(list, style, f, pivot, p0, p1, p1);
    }
}

void EmitImage(UIDrawList& list, UIQuad style, const Frame& f, const Image& image) {
    // A full fill takes this path whatever its method, so the code below deals only with partial
    // ones.
    if (image.type != ImageType::Filled || image.fillAmount >= 1.0f) {
        Emit(list, style, f, {0, 0}, {1, 0}, {1, 1}, {0, 1});
        return;
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            // Origin 1 fills from the right: a fill of 0.25 gives x0 = 0.75 and x1 = 1.
            const float x0 = image.fillOrigin == 1 ? 1.0f - fill : 0.0f, x1 = x0 + fill;
            Emit(list, style, f, {x0, 0}, {x1, 0}, {x1, 1}, {x0, 1});
            return;
        }
        case FillMethod::Vertical: {
            // Origin 1 fills from the top downwards, any other value from the bottom up.
            const float y0 = image.fillOrigin == 1 ? 1.0f - fill : 0.0f, y1 = y0 + fill;
            Emit(list, style, f, {0, y0}, {1, y0}, {1, y1}, {0, y1});
            return;
        }
        default:
            break;
    }
    // Radial fills: origin 0 bottom, 1 right, 2 top, 3 left; clockwise turns negative.
    const float half = glm::pi<float>() * 0.5f;
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    // Wraps any integer into 0..3, negative ones too, so it can index the tables: 5 becomes 1 and
    // -1 becomes 3.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    if (image.fillMethod == FillMethod::Radial360) {
        // The directions down, right, up and left, in the order of the origins. From the bottom,
        // clockwise with a fill of 0.25, the sweep goes from -90 to -180 degrees and covers the
        // lower left quarter in two triangles that meet at the corner (0, 0).
        const float startAngles[4] = {-half, 0.0f, half, glm::pi<float>()};
        EmitRadial(list, style, f, {0.5f, 0.5f}, startAngles[origin], dir * fill * glm::two_pi<float>());
    } else if (image.fillMethod == FillMethod::Radial180) {
        // Pivot at the middle of the origin edge, sweeping across the half plane.
        const glm::vec2 pivots[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        const float starts[4] = {glm::pi<float>(), half, 0.0f, -half};
        const float s = image.fillClockwise ? starts[origin] : starts[origin] - glm::pi<float>();
        EmitRadial(list, style, f, pivots[origin], image.fillClockwise ? s : s + glm::pi<float>() * 2.0f,
                   dir * fill * glm::pi<float>());
    } else {
        // Radial90: pivot at a corner (origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
        const glm::vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Start angles for clockwise turns. Counter-clockwise starts a quarter turn lower, at the
        // other side of the same quarter, so both directions cover the whole square when full.
        // Origin 0 clockwise with a fill of 0.5 sweeps from 90 down to 45 degrees, the half above
        // the diagonal.
        const float starts[4] = {half, 0.0f, -half, glm::pi<float>()};
        const float s = image.fillClockwise ? starts[origin] : starts[origin] - half;
        EmitRadial(list, style, f, pivots[origin], s, dir * fill * half);
    }
}

void EmitText(UIDrawList& list, const UIDrawItem& item, const Text& text) {
    const FontAtlas& font = FontAtlas::Default();
    // Labels are laid out unrotated in the widget's screen box.
    const glm::vec2 lo =
        glm::min(glm::min(item.corners[0], item.corners[1]), glm::min(item.corners[2], item.corners[3]));
    const glm::vec2 hi =
        glm::max(glm::max(item.corners[0], item.corners[1]), glm::max(item.corners[2], item.corners[3]));
    // Screen pixels per layout unit, taken along the bottom edge so that rotation does not change
    // it. A widget 200 wide drawn over 300 pixels gives 1.5, which makes a font size of 20 come
    // out as 30. The lower limits keep a widget of no width from dividing by zero.
    const float scale =
        std::max(1e-3f, glm::length(item.corners[3] - item.corners[0]) / std::max(1e-3f, text.Rect().width));
    const float size = static_cast<float>(text.fontSize) * scale;
    // Lines, each a list of runs.
    std::vector<std::vector<TextRun>> lines(1);
    // Line breaks inside a run start a new line, while a sprite stays on the current one. The text
    // "a\nb" puts "a" on the line in progress and "b" on the next.
    for (const TextRun& run : text.Runs()) {
        if (run.kind == TextRun::Kind::Sprite) {
            lines.back().push_back(run);
            continue;
        }
        size_t start = 0;
        while (true) {
            const size_t nl = run.value.find('\n', start);
            // At the last piece nl is npos, and substr cuts the huge count at the end of the
            // string. After a trailing break the piece is empty, but its line still counts towards
            // the height.
            lines.back().push_back({TextRun::Kind::Text, run.value.substr(start, nl - start)});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    // Must add up the same advances as the drawing loop below, or centred and right-aligned lines
    // would shift.
    auto widthOf = [&](const std::vector<TextRun>& line) {
        float w = 0.0f;
        for (const TextRun& r : line)
            w += r.kind == TextRun::Kind::Sprite ? size : font.MeasureWidth(r.value, size);
        return w;
    };
    const int anchor = static_cast<int>(text.alignment);
    // Relies on the alignment values running row by row, three to a row: 5 gives column 2 and row
    // 1, the middle of the right side.
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre, 2 right/lower
    const float lineHeight = font.LineHeight(size);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The top edge of the first line, with y growing upwards. In a box from 0 to 100 with 40 of
    // text, the middle row starts at 70 and ends at 30, and the lower row starts at 40. Text
    // taller than the box sticks out of it.
    float top = hi.y;
    if (row == 1) top = (lo.y + hi.y + blockHeight) * 0.5f;
    if (row == 2) top = lo.y + blockHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = widthOf(lines[i]);
        float x = lo.x;
        if (column == 1) x = (lo.x + hi.x - width) * 0.5f;
        if (column == 2) x = hi.x - width;
        // Each line lies one line height below the last, and its baseline one ascent below the
        // line's top.
        const float baseline = top - static_cast<float>(i) * lineHeight - font.Ascent(size);
        for (const TextRun& r : lines[i]) {
            if (r.kind == TextRun::Kind::Sprite) {
                // The sheet has no named cells yet: the tag shows the sheet in a glyph-sized box.
                UIQuad& q = list.AddRect({x, baseline - size * 0.2f}, {size, size}, item.color);
                // Without a sheet the box is filled from the colour source instead of an image.
                q.From = text.spriteSheet.IsEmpty() ? UIQuad::Source::Colour : UIQuad::Source::Image;
                q.Image = text.spriteSheet;
                x += size;
                continue;
            }
            font.AddText(list, r.value, {x, baseline}, size, item.color);
            x += font.MeasureWidth(r.value, size);
        }
    }
}

// Cuts quads of an axis-aligned widget to its mask's rectangle (screen space).
void Clip(UIDrawList& list, size_t first, const UIRect& clip) {
    // Quads before `first` belong to widgets drawn earlier and stay as they are.
    const glm::vec2 lo{clip.x, clip.y}, hi{clip.x + clip.width, clip.y + clip.height};
    std::vector<UIQuad> kept;
    for (size_t i = first; i < list.Quads.size(); ++i) {
        UIQuad q = list.Quads[i];
        const glm::vec2 a = q.Corners[0], c = q.Corners[2];
        // Exact comparisons find quads with upright sides and a level bottom edge. Rotated quads
        // and the triangles of a radial fill do not match and are kept whole.
        const bool axisAligned = q.Corners[1].y == a.y && q.Corners[3].x == a.x && q.Corners[1].x == c.x;
        if (!axisAligned) {
            kept.push_back(q);
            continue;
        }
        const glm::vec2 qlo = glm::min(a, c), qhi = glm::max(a, c);
        const glm::vec2 nlo = glm::max(qlo, lo), nhi = glm::min(qhi, hi);
        // Nothing is left inside the mask, or the two only touch along an edge.
        if (nlo.x >= nhi.x || nlo.y >= nhi.y) continue;
        const glm::vec2 uvA = q.Uv[0], uvC = q.Uv[2];
        // Finds the uv of a screen point by its position between the corners a and c. A quad from
        // 0 to 100 with u from 0 to 1, cut at 75, ends at u = 0.75. The signed difference also
        // works for a mirrored quad.
        auto remap = [&](glm::vec2 p) {
            const glm::vec2 d = c - a;
            const glm::vec2 t =
                (p - a) / glm::vec2(std::abs(d.x) > 1e-6f ? d.x : 1.0f, std::abs(d.y) > 1e-6f ? d.y : 1.0f);
            return uvA + t * (uvC - uvA);
        };
        const glm::vec2 corners[4] = {{nlo.x, nlo.y}, {nhi.x, nlo.y}, {nhi.x, nhi.y}, {nlo.x, nhi.y}};
        for (int k = 0; k < 4; ++k) {
            q.Corners[k] = corners[k];
            q.Uv[k] = remap(corners[k]);
        }
        kept.push_back(q);
    }
    // The survivors go back in their old order, since later quads draw over earlier ones.
    list.Quads.resize(first);
    list.Quads.insert(list.Quads.end(), kept.begin(), kept.end());
}

}  // namespace

void UICanvasRenderer::AddCanvases(UIDrawList& list) {
    for (Canvas* canvas : Canvas::RootCanvases()) {
        if (!canvas->IsScreenSpace()) continue;
        for (const UIDrawItem& item : canvas->CollectDrawItems()) {
            if (!item.graphic) continue;
            // Marks where this widget's quads begin, so it must be read before any are added; Clip
            // cuts from here on.
            const size_t first = list.Quads.size();
            UIQuad style;
            style.Tint = item.color;
            Frame f = FrameOf(item);
            if (const auto* text = ComponentAs<Text>(item.graphic)) {
                EmitText(list, item, *text);
            } else if (const auto* raw = ComponentAs<RawImage>(item.graphic)) {
                // A render texture wins over a plain texture when both are set; with neither, the
                // quad keeps the default source.
                if (raw->renderTexture) {
                    style.From = UIQuad::Source::RenderTexture;
                    style.Render = raw->renderTexture;
                } else if (!raw->texture.IsEmpty()) {
                    style.From = UIQuad::Source::Image;
                    style.Image = raw->texture;
                }
                // Opposite corners of the part to show: x = 0.5 with a width of 0.5 takes u from
                // 0.5 to 1, the right half.
                f.Uv0 = {raw->uvRect.x, raw->uvRect.y};
                f.Uv1 = {raw->uvRect.x + raw->uvRect.width, raw->uvRect.y + raw->uvRect.height};
                Emit(list, style, f, {0, 0}, {1, 0}, {1, 1}, {0, 1});
            } else if (const auto* image = ComponentAs<Image>(item.graphic)) {
                if (!image->sprite.IsEmpty()) {
                    style.From = UIQuad::Source::Image;
                    // The uvs still run over the whole unit square; the sprite's part of the image
                    // travels separately in SpriteRect.
                    style.Image.path = image->sprite.path;
                    style.SpriteRect = image->sprite.rect;
                }
                EmitImage(list, style, f, *image);
            } else {
                Emit(list, style, f, {0, 0}, {1, 0}, {1, 1}, {0, 1});
            }
            if (item.clipped) Clip(list, first, item.clipRect);
        }
    }
}

}  // namespace engine
