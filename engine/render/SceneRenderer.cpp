/*
 * Turns the scene into draw lists and hands them to the back end. RenderFrame, called from the
 * loop's Render event, orders the cameras, has BuildPass make a pass for each, gathers the UI and
 * submits the whole frame; RenderCameraNow builds and draws a single pass at once. BuildPass turns
 * lines, trails and particles into vertices and collects meshes as candidates, then culls those,
 * picks their detail, gathers shadow casters and sorts. The bounds cache and the candidate array
 * are members shared by all passes, so passes must be built one after another.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/app/Application.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowVolume.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UICanvasRenderer.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

SceneRenderer* g_current = nullptr;

// Below this many pixels across, round primitives use their low-detail mesh, below the second
// their tiny one and below the third a dot.
constexpr float kLowDetailPixels = 48.0f;
constexpr float kTinyDetailPixels = 16.0f;
constexpr float kDotDetailPixels = 12.0f;

// Goes by the longer side, so a thin but tall object keeps its detail. A rectangle of 10 by 30
// pixels gives Low, as 30 is not below 16 but is below 48.
PrimitiveDetail DetailFor(const PixelRect& onScreen) {
    const float across = std::max(onScreen.Width, onScreen.Height);
    if (across < kDotDetailPixels) return PrimitiveDetail::Dot;
    if (across < kTinyDetailPixels) return PrimitiveDetail::Tiny;
    return across < kLowDetailPixels ? PrimitiveDetail::Low : PrimitiveDetail::Full;
}

glm::vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

glm::vec4 Rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Clip-space bounds test: false when all eight corners are outside one frustum plane. Fills the
// projected rectangle in pixels of the viewport and the nearest corner's view depth.
bool Visible(const Bounds& local, const glm::mat4& clipFromLocal, const PixelRect& viewport, PixelRect& rect,
             float& nearest) {
    std::array<glm::vec4, 8> clip;
    const glm::vec3 min = local.Min(), max = local.Max();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose min or max for each axis: i = 5 (binary 101) gives max x, min y,
        // max z.
        const glm::vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        clip[static_cast<size_t>(i)] = clipFromLocal * glm::vec4(corner, 1.0f);
    }
    // Comparing with w before any division keeps the test valid for corners behind the eye. It
    // errs towards drawing: a box that lies outside the view but not wholly beyond a single plane
    // still passes.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            bool allOutside = true;
            for (const glm::vec4& c : clip)
                if (side * c[axis] <= c.w) {
                    allOutside = false;
                    break;
                }
            if (allOutside) return false;
        }
    glm::vec2 lo{1.0f}, hi{-1.0f};
    bool behind = false;
    nearest = clip[0].w;
    for (const glm::vec4& c : clip) nearest = std::min(nearest, c.w);
    for (const glm::vec4& c : clip) {
        // Dividing by a w at or below zero would mirror the corner or send it to infinity, so the
        // rectangle found so far is given up.
        if (c.w <= 1e-6f) {
            behind = true;
            break;
        }
        const glm::vec2 ndc{c.x / c.w, c.y / c.w};
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // Partly behind the eye: it spreads over the whole view.
    if (behind) lo = glm::vec2(-1.0f), hi = glm::vec2(1.0f);
    lo = glm::clamp(lo, glm::vec2(-1.0f), glm::vec2(1.0f));
    hi = glm::clamp(hi, glm::vec2(-1.0f), glm::vec2(1.0f));
    // Maps -1..1 onto the viewport. With X at 0 and a Width of 800, lo.x = -0.5 and hi.x = 0.5
    // give a left edge of 200 and a width of 400.
    rect.X = viewport.X + (lo.x * 0.5f + 0.5f) * viewport.Width;
    rect.Y = viewport.Y + (lo.y * 0.5f + 0.5f) * viewport.Height;
    rect.Width = (hi.x - lo.x) * 0.5f * viewport.Width;
    rect.Height = (hi.y - lo.y) * 0.5f * viewport.Height;
    return true;
}

// Splits the quad into triangles 0-1-2 and 0-2-3, so the corners must be given in order around its
// edge.
void AddQuad(std::vector<DynamicDraw::Vertex>& out, const std::array<DynamicDraw::Vertex, 4>& q) {
    out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

// Builds a strip that turns towards the eye. Neighbouring quads share the side vector and width of
// the point between them, so they join without gaps. Fewer than two points give no vertices, and
// BuildPass then leaves the draw out.
DynamicDraw LineRibbon(LineRenderer& line, glm::vec3 eye) {
    DynamicDraw draw;
    draw.What = DynamicDraw::Kind::Line;
    draw.MaterialData = line.SharedMaterial();
    draw.Object = line.GetGameObject()->Id();
    std::vector<glm::vec3> points = line.WorldPositions();
    // Repeating the first point closes the line. Two points stay open, since closing them would
    // only draw the same segment twice.
    if (line.Loop && points.size() > 2) points.push_back(points.front());
    const size_t n = points.size();
    if (n < 2) return draw;
    std::vector<glm::vec3> side(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction between both neighbours, the end points that of their
        // single segment: of three points, the first uses points[1] - points[0].
        const glm::vec3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        glm::vec3 s = glm::cross(along, eye - points[i]);
        const float length = glm::length(s);
        // The cross product vanishes for coinciding points or a line aimed straight at the eye. A
        // zero side narrows the ribbon to nothing there instead of dividing by zero.
        side[i] = length > 1e-9f ? s / length : glm::vec3(0.0f);
    }
    const glm::vec4 start = Rgba(line.StartColor), end = Rgba(line.EndColor);
    for (size_t i = 0; i + 1 < n; ++i) {
        // Width and colour follow the point index, not the length covered: with five points,
        // segment 1 runs from 0.25 to 0.5.
        const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const float w0 = 0.5f * (line.StartWidth + (line.EndWidth - line.StartWidth) * t0);
        const float w1 = 0.5f * (line.StartWidth + (line.EndWidth - line.StartWidth) * t1);
        const glm::vec4 c0 = start + (end - start) * t0, c1 = start + (end - start) * t1;
        AddQuad(draw.Vertices, {{{points[i] - side[i] * w0, {t0, 0}, c0},
                                 {points[i + 1] - side[i + 1] * w1, {t1, 0}, c1},
                                 {points[i + 1] + side[i + 1] * w1, {t1, 1}, c1},
                                 {points[i] + side[i] * w0, {t0, 1}, c0}}});
    }
    return draw;
}

// Pieces of the trail's points, each a ribbon; width and colour by age, newest at the start.
DynamicDraw TrailRibbon(TrailRenderer& trail, glm::vec3 eye, double now) {
    DynamicDraw draw;
    draw.What = DynamicDraw::Kind::Line;
    draw.MaterialData = trail.SharedMaterial();
    draw.Object = trail.GetGameObject()->Id();
    const std::vector<TrailRenderer::Point>& points = trail.Points();
    // Keeps the age division below valid for a trail whose Time is 0.
    const float life = std::max(trail.Time, 1e-6f);
    const glm::vec4 start = Rgba(trail.StartColor), end = Rgba(trail.EndColor);
    const size_t n = points.size();
    std::vector<glm::vec3> side(n);
    std::vector<float> half(n);
    std::vector<glm::vec4> color(n);
    // Each round handles the points from first up to, but not including, last, so no quad bridges
    // two pieces. If points 0 and 3 of five start a piece, the ranges are 0..2 and 3..4.
    for (size_t first = 0; first < n;) {
        size_t last = first + 1;
        while (last < n && !points[last].StartsPiece) ++last;
        for (size_t i = first; i < last; ++i) {
            // Neighbours are limited to the piece, so its ends never take a direction from another
            // one. A Flat trail gets its side from world up, which keeps its width horizontal
            // wherever the camera is.
            const glm::vec3 p = points[i].Position;
            const glm::vec3 along =
                points[std::min(i + 1, last - 1)].Position - points[i > first ? i - 1 : first].Position;
            glm::vec3 s =
                trail.Flat ? glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), along) : glm::cross(along, eye - p);
            const float length = glm::length(s);
            side[i] = length > 1e-9f ? s / length : glm::vec3(0.0f);
            // With a life of 2 s, a point born 0.5 s ago has age 0.25. The clamp holds points past
            // their life at the end width and colour.
            const float age = std::clamp(static_cast<float>(now - points[i].Born) / life, 0.0f, 1.0f);
            half[i] = 0.5f * (trail.StartWidth + (trail.EndWidth - trail.StartWidth) * age);
            color[i] = start + (end - start) * age;
        }
        for (size_t i = first; i + 1 < last; ++i)
            AddQuad(draw.Vertices,
                    {{{points[i].Position - side[i] * half[i], {0, 0}, color[i]},
                      {points[i + 1].Position - side[i + 1] * half[i + 1], {1, 0}, color[i + 1]},
                      {points[i + 1].Position + side[i + 1] * half[i + 1], {1, 1}, color[i + 1]},
                      {points[i].Position + side[i] * half[i], {0, 1}, color[i]}}});
        first = last;
    }
    return draw;
}

// Builds squares from the camera's right and up vectors, so they face the view and belong to this
// pass only; another camera needs its own.
DynamicDraw ParticleQuads(ParticleSystem& system, glm::vec3 right, glm::vec3 up) {
    DynamicDraw draw;
    draw.What = DynamicDraw::Kind::Particles;
    draw.MaterialData = system.SharedMaterial();
    draw.Object = system.GetGameObject()->Id();
    const glm::vec4 color = Rgba(system.StartColor);
    for (const ParticleSystem::Particle& p : system.Particles()) {
        const float h = p.Size * 0.5f;
        glm::vec4 c = color;
        // Alpha falls in a straight line with age, so a particle halfway through its life shows
        // half of the start colour's alpha.
        c.w *= 1.0f - std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
        AddQuad(draw.Vertices, {{{p.Position - right * h - up * h, {0, 0}, c},
                                 {p.Position + right * h - up * h, {1, 0}, c},
                                 {p.Position + right * h + up * h, {1, 1}, c},
                                 {p.Position - right * h + up * h, {0, 1}, c}}});
    }
    return draw;
}

// A cached mesh is dropped after this many frames without use.
constexpr int64_t kMeshBoundsKeptFrames = 600;
// Every this many frames the caches let go of what is no longer drawn.
constexpr int64_t kTidyEveryFrames = 600;

}  // namespace

// Needs a non-null mesh. Bounds are worked out again only when the mesh or its Version differs
// from the entry, so array edits made without MarkChanged go unnoticed here.
const Bounds& MeshBoundsCache::Of(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = _entries[mesh.get()];
    // The address may be a newer mesh's than the one cached: a living cached mesh owns it.
    if (entry.MeshRef.lock() != mesh || entry.Version != mesh->Version()) {
        entry.MeshRef = mesh;
        entry.Version = mesh->Version();
        entry.Local = mesh->GetBounds();
    }
    entry.LastUse = Time::FrameCount();
    return entry.Local;
}

// Entries refer to their meshes weakly, so the cache keeps no mesh alive; this removes the entries
// of dead meshes and of those unused for longer than the limit.
void MeshBoundsCache::DropUnused() {
    const int64_t now = Time::FrameCount();
    std::erase_if(_entries, [now](const auto& item) {
        return item.second.MeshRef.expired() || now - item.second.LastUse > kMeshBoundsKeptFrames;
    });
}

bool ShadowState::Casts(const GameObject* object) const {
    if (!object) return false;
    return std::any_of(Casters.begin(), Casters.end(),
                       [id = object->Id()](const ShadowCaster& c) { return c.Object == id; });
}

// Looks through the opaque draws before the transparent ones. The result points into the pass, so
// it must not be used after those lists change.
const MeshDraw* CameraPass::Find(const GameObject* object) const {
    if (!object) return nullptr;
    for (const std::vector<MeshDraw>* list : {&Opaque, &Transparent})
        for (const MeshDraw& d : *list)
            if (d.Object == object->Id()) return &d;
    return nullptr;
}

// When several cameras share a name, the first pass in drawing order is returned.
const CameraPass* FrameDrawList::FindPass(std::string_view cameraName) const {
    for (const CameraPass& p : Passes)
        if (p.CameraName == cameraName) return &p;
    return nullptr;
}

// Corners go around the rectangle starting at position. The returned reference lets the caller
// adjust the quad and should be used before another one is added.
UIQuad& UIDrawList::AddRect(glm::vec2 position, glm::vec2 size, Color tint) {
    UIQuad q;
    q.Corners[0] = position;
    q.Corners[1] = position + glm::vec2(size.x, 0);
    q.Corners[2] = position + size;
    q.Corners[3] = position + glm::vec2(0, size.y);
    q.Tint = tint;
    Quads.push_back(q);
    return Quads.back();
}

SceneRenderer::SceneRenderer(std::unique_ptr<IRenderBackend> backend, EngineLoop* loop)
    : _backend(std::move(backend)), _loop(loop) {
    // Both checks come before g_current is set and the callback is added, so a constructor that
    // throws leaves nothing to undo.
    if (!_backend) throw std::invalid_argument("SceneRenderer: a back end is required");
    if (g_current) throw std::logic_error("SceneRenderer: only one renderer can exist at a time");
    g_current = this;
    if (_loop) _renderToken = _loop->Render.Add([this] { RenderFrame(); });
}

SceneRenderer::~SceneRenderer() {
    // The loop is not owned here and may have been replaced, so it is touched only while it is
    // still the current one.
    if (_loop && EngineLoop::Current() == _loop) _loop->Render.Remove(_renderToken);
    g_current = nullptr;
}

SceneRenderer* SceneRenderer::Current() {
    return g_current;
}

// Reads the scene as it stands at the call and returns the result by value. The camera must have a
// game object; RenderCameraNow checks this before calling.
CameraPass SceneRenderer::BuildPass(Camera& camera) {
    CameraPass pass;
    GameObject* cameraObject = camera.GetGameObject();
    pass.CameraId = cameraObject->Id();
    pass.CameraName = cameraObject->Name();
    pass.Target = camera.TargetTexture;
    pass.TargetId = camera.TargetTexture ? camera.TargetTexture->Id() : 0;
    pass.TargetWidth = camera.TargetWidth();
    pass.TargetHeight = camera.TargetHeight();
    // The rectangle's origin is a fraction of the target, so Rect.X = 0.5 on a target 1920 wide
    // starts at pixel 960.
    pass.Viewport = {std::clamp(camera.Rect.X, 0.0f, 1.0f) * static_cast<float>(pass.TargetWidth),
                     std::clamp(camera.Rect.Y, 0.0f, 1.0f) * static_cast<float>(pass.TargetHeight),
                     static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
    pass.View = camera.WorldToCameraMatrix();
    pass.Projection = camera.ProjectionMatrix();
    const Transform* eye = camera.GetTransform();
    pass.CameraPosition = eye->Position();
    pass.Clear = camera.ClearFlags;
    pass.Background = camera.BackgroundColor;
    const Light* light = Light::Main();
    if (light) {
        pass.Light.Direction = light->Direction();
        // Intensity is multiplied in here, so a light that is black or has zero intensity ends up
        // with a zero colour, which the sunShines test below relies on.
        pass.Light.Color = Rgb(light->Color) * light->Intensity;
    }
    if (const RenderEnvironment* env = RenderEnvironment::Current()) {
        pass.Light.Ambient = Rgb(env->AmbientColor);
        pass.Light.Fog = env->Fog;
        pass.Light.FogColor = Rgb(env->FogColor);
        pass.Light.FogStart = env->FogStart;
        // Keeps the end beyond the start even when the settings are equal or reversed: a start of
        // 50 and an end of 20 give about 50.001.
        pass.Light.FogEnd = std::max(env->FogEnd, env->FogStart + 1e-3f);
    }

    std::unordered_map<const Renderer*, const Outline*> outlined;
    // emplace keeps an existing entry, so a renderer below several outlines takes the one that was
    // enabled first.
    for (const Outline* outline : Outline::AllEnabled())
        for (MeshRenderer* r : outline->GetComponentsInChildren<MeshRenderer>()) outlined.emplace(r, outline);

    const glm::mat4 viewProjection = pass.Projection * pass.View;
    const glm::vec3 forward = eye->Forward();
    const glm::vec3 right = eye->Right(), up = eye->Up();

    // The shadow distance is read now: a camera drawn on demand takes the value of that moment.
    const float shadowDistance = QualitySettings::ShadowDistance();
    const bool sunShines = light && glm::length(pass.Light.Color) > 0.0f;
    // Without a shining sun the volume gets a distance of 0, the same as when shadows are switched
    // off.
    ShadowVolume shadows({pass.CameraPosition, forward, right, up, camera.FieldOfView, camera.Aspect(),
                          camera.NearClipPlane, camera.FarClipPlane},
                         pass.Light.Direction, sunShines ? shadowDistance : 0.0f,
                         QualitySettings::ShadowResolution());
    const int64_t frame = Time::FrameCount();
    _candidates.clear();
    for (Renderer* renderer : Renderer::AllEnabled()) {
        GameObject* object = renderer->GetGameObject();
        // The layer test comes first, so a renderer hidden from this camera costs no geometry and
        // is not marked as drawn.
        if (!camera.CullingMask.Contains(object->Layer())) continue;
        // Lines, trails and particles are finished in this loop without a bounds test, and count
        // as drawn even when they yield no vertices.
        if (auto* line = ComponentAs<LineRenderer>(renderer)) {
            DynamicDraw draw = LineRibbon(*line, pass.CameraPosition);
            if (!draw.Vertices.empty()) pass.Dynamic.push_back(std::move(draw));
            renderer->MarkDrawn(frame);
            continue;
        }
        if (auto* trail = ComponentAs<TrailRenderer>(renderer)) {
            DynamicDraw draw = TrailRibbon(*trail, pass.CameraPosition, Time::TimeSinceStart());
            if (!draw.Vertices.empty()) pass.Dynamic.push_back(std::move(draw));
            renderer->MarkDrawn(frame);
            continue;
        }
        if (auto* particles = ComponentAs<ParticleSystem>(renderer)) {
            DynamicDraw draw = ParticleQuads(*particles, right, up);
            if (!draw.Vertices.empty()) pass.Dynamic.push_back(std::move(draw));
            renderer->MarkDrawn(frame);
            continue;
        }
        const MeshFilter* filter = FirstComponentAs<MeshFilter>(*object);
        if (!filter) continue;
        std::shared_ptr<const Mesh> mesh = filter->SharedMesh();
        if (!mesh || mesh->triangles.empty()) continue;
        // Copied out of the cache, so the candidate does not depend on an entry that later lookups
        // may refresh. The lookup must also come before mesh is moved away below.
        const Bounds bounds = _meshBounds.Of(mesh);
        _candidates.push_back({renderer, filter, std::move(mesh), renderer->GetTransform()->LocalToWorldMatrix(),
                               bounds});
    }
    // Culling runs over one flat array of what the pass may draw, in the renderers' order.
    for (MeshCandidate& candidate : _candidates) {
        Renderer* renderer = candidate.Source;
        const MeshFilter* filter = candidate.Filter;
        const GameObject* object = renderer->GetGameObject();
        std::shared_ptr<const Mesh> mesh = std::move(candidate.MeshData);
        const Bounds& bounds = candidate.Local;
        MeshDraw draw;
        draw.Model = candidate.Model;
        const std::shared_ptr<Material>& material = renderer->SharedMaterial();
        const bool opaque = !(material->GetColor().a < 1.0f);
        float nearest = 0.0f;
        // The result is only noted here, because an object outside the view can still throw a
        // shadow into it. The caster step therefore runs before invisible objects are skipped.
        const bool visible = Visible(bounds, viewProjection * draw.Model, pass.Viewport, draw.ScreenRect, nearest);
        // A primitive that covers few pixels draws with fewer triangles.
        const PrimitiveDetail detail = visible ? DetailFor(draw.ScreenRect) : PrimitiveDetail::Low;
        // PrimitiveDetail runs from fine to coarse, so std::max picks the coarser level: Full
        // becomes Low, while Tiny stays Tiny. Surfaces with an alpha below 1 cast no shadow.
        if (opaque && material->CastShadows && shadows.Catch(bounds, draw.Model)) {
            // Round primitives cast with fewer triangles; their facets lie inside the drawn
            // surface (or are the drawn one), so the surface never shades itself.
            std::shared_ptr<const Mesh> caster =
                filter->UsesPrimitive()
                    ? Mesh::Primitive(filter->Primitive, std::max(detail, PrimitiveDetail::Low))
                    : mesh;
            pass.Shadows.Casters.push_back({std::move(caster), draw.Model, object->Id()});
        }
        if (!visible) continue;
        // Past the shadow distance a surface is never shaded: it skips reading the map.
        draw.ReceivesShadows = !shadows.IsEmpty() && nearest <= shadows.Distance();
        if (filter->UsesPrimitive() && detail != PrimitiveDetail::Full)
            mesh = Mesh::Primitive(filter->Primitive, detail);
        // Moved only now, since the caster above may have needed its own reference to the same
        // mesh.
        draw.MeshData = std::move(mesh);
        draw.MaterialData = material;
        draw.Object = object->Id();
        // Column 3 of the model matrix is the object's origin in the world, so this is depth along
        // the view and not the straight-line distance. Both sorts below use it.
        draw.Distance = glm::dot(glm::vec3(draw.Model[3]) - pass.CameraPosition, forward);
        if (const auto it = outlined.find(renderer); it != outlined.end()) {
            draw.Outlined = true;
            draw.OutlineColor = it->second->OutlineColor;
            draw.OutlineWidth = it->second->OutlineWidth;
        }
        renderer->MarkDrawn(frame);
        (opaque ? pass.Opaque : pass.Transparent).push_back(std::move(draw));
    }
    // The candidates hold raw pointers to components, which may be destroyed before the next pass
    // is built.
    _candidates.clear();
    if (!pass.Shadows.Casters.empty()) {
        pass.Shadows.Enabled = true;
        pass.Shadows.Resolution = QualitySettings::ShadowResolution();
        pass.Shadows.LightViewProjection = shadows.ViewProjection();
        pass.Shadows.Distance = shadows.Distance();
        pass.Shadows.TexelSize = shadows.TexelSize();
        // Puts casters with the same mesh side by side. The pointers' own order means nothing and
        // can differ between runs.
        std::sort(pass.Shadows.Casters.begin(), pass.Shadows.Casters.end(),
                  [](const ShadowCaster& a, const ShadowCaster& b) { return a.MeshData < b.MeshData; });
    }
    std::sort(pass.Opaque.begin(), pass.Opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        // Material comes first, then mesh, so draws that share both sit together; shadow receivers
        // lead within such a group, and distance decides only among what is left.
        if (a.MaterialData != b.MaterialData) return a.MaterialData < b.MaterialData;
        if (a.MeshData != b.MeshData) return a.MeshData < b.MeshData;
        if (a.ReceivesShadows != b.ReceivesShadows) return a.ReceivesShadows;
        return a.Distance < b.Distance;  // near first: hidden pixels are skipped
    });
    // Far first, because blending needs what lies behind to be drawn already. Grouping by material
    // is given up for that.
    std::sort(pass.Transparent.begin(), pass.Transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.Distance > b.Distance; });
    return pass;
}

// Draws at once and leaves _frame untouched, so it can be called between frames. A camera without
// a game object is skipped, since BuildPass reads the object without checking.
void SceneRenderer::RenderCameraNow(Camera& camera) {
    if (!camera.GetGameObject()) return;
    _backend->DrawPass(BuildPass(camera));
}

void SceneRenderer::RenderFrame() {
    const int64_t frame = Time::FrameCount();
    // True on frames 0, 600, 1200 and so on.
    const bool tidy = frame % kTidyEveryFrames == 0;
    // Done before the early return because RenderCameraNow fills this cache even when the back end
    // reads no frames.
    if (tidy) _meshBounds.DropUnused();
    if (!_backend->ReadsFrames()) {
        // Nothing would read the passes or the UI list: none is built.
        if (tidy) Material::TrimShared();
        return;
    }
    _frame.Frame = frame;
    _frame.ScreenWidth = Screen::Width();
    _frame.ScreenHeight = Screen::Height();
    _frame.Passes.clear();
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Cameras with a target texture go first, so their pictures are ready when a screen camera
    // shows them: a texture camera of depth 5 precedes a screen camera of depth -1. The stable
    // sort keeps equal depths in the order AllCameras gave.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->TargetTexture != nullptr, bTexture = b->TargetTexture != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->Depth < b->Depth;
    });
    for (Camera* camera : cameras) _frame.Passes.push_back(BuildPass(*camera));
    // The list is reused, so last frame's quads must go first. Canvases are added before DrawUI
    // runs, which lets its handlers append after them.
    _frame.UI.Clear();
    UICanvasRenderer::AddCanvases(_frame.UI);
    DrawUI.Invoke(_frame.UI);
    // The passes stay in _frame afterwards, holding their meshes and materials until a later frame
    // clears them.
    _backend->DrawFrame(_frame);
    // Shared materials of renderers gone long ago are dropped now and then.
    if (tidy) Material::TrimShared();
}

}  // namespace engine
