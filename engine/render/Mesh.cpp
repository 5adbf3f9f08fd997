#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0) continue;
        const size_t n = vertices.size();
        if (static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n || static_cast<size_t>(c) >= n)
            continue;
        // Front faces wind clockwise seen from the front; in this left-handed space that is the
        // plain cross product, and its length weighs by area.
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

Bounds Mesh::GetBounds() const {
    if (vertices.empty()) return {};
    glm::vec3 min = vertices[0], max = vertices[0];
    for (const glm::vec3& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    return Bounds::FromMinMax(min, max);
}

bool Mesh::IsValid() const {
    const size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return false;
    if (!uv.empty() && uv.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (triangles.size() % 3 != 0) return false;
    return std::all_of(triangles.begin(), triangles.end(),
                       [n](int32_t i) { return i >= 0 && static_cast<size_t>(i) < n; });
}

namespace {

// Round shapes are cut into this many slices (and a quarter as many rings per half sphere):
// smooth enough lit per vertex, cheap in software GL. The low-detail ones serve small, far
// objects; the tiny ones and the dots, a few pixels across, have as few corners as keep their
// size (one on each axis): software GL pays for every triangle facing the eye.
constexpr int kSlices = 16;
constexpr int kLowSlices = 8;
constexpr int kTinySlices = 8;
constexpr int kDotSlices = 4;

// Appends a triangle and turns it so that it faces `outward`.
void AddTriangle(Mesh& m, int32_t a, int32_t b, int32_t c, glm::vec3 outward) {
    const glm::vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

int32_t AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<int32_t>(m.vertices.size() - 1);
}

// A flat quad from corner `origin` along `u` and `v`, facing `normal`.
void AddQuad(Mesh& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    const int32_t a = AddVertex(m, origin, normal, {0, 0});
    const int32_t b = AddVertex(m, origin + u, normal, {1, 0});
    const int32_t c = AddVertex(m, origin + u + v, normal, {1, 1});
    const int32_t d = AddVertex(m, origin + v, normal, {0, 1});
    AddTriangle(m, a, b, c, normal);
    AddTriangle(m, a, c, d, normal);
}

Mesh MakeBox() {
    Mesh m;
    const std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[axis] * side;
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = axes[(axis + 2) % 3];
            AddQuad(m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
        }
    return m;
}

// A surface of revolution around Y: rings from bottom to top given as (radius, y) with normals.
struct Ring {
    float Radius;
    float Y;
    glm::vec2 Normal;  // (radial, y)
    float V;
};

void AddRevolution(Mesh& m, const std::vector<Ring>& rings, int slices) {
    const int32_t first = static_cast<int32_t>(m.vertices.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= slices; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
            const glm::vec3 radial{std::cos(angle), 0.0f, std::sin(angle)};
            const glm::vec3 n = glm::normalize(radial * ring.Normal.x + glm::vec3(0, ring.Normal.y, 0));
            AddVertex(m, radial * ring.Radius + glm::vec3(0, ring.Y, 0), n,
                      {static_cast<float>(s) / static_cast<float>(slices), ring.V});
        }
    const int32_t row = slices + 1;
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < slices; ++s) {
            const int32_t a = first + static_cast<int32_t>(r) * row + s;
            const int32_t b = a + 1, c = a + row, d = a + row + 1;
            const glm::vec3 outward = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
            // Degenerate triangles at the poles are skipped.
            if (glm::length(m.vertices[b] - m.vertices[a]) > 1e-6f) AddTriangle(m, a, b, d, outward);
            if (glm::length(m.vertices[d] - m.vertices[c]) > 1e-6f) AddTriangle(m, a, d, c, outward);
        }
}

void AddHemisphereRings(std::vector<Ring>& rings, float radius, float centerY, bool top, int stacks, float v0,
                        float v1) {
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stacks);
        // Bottom: from the pole (-90°) up to the equator; top: from the equator to the pole.
        const float angle =
            top ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        rings.push_back({radius * std::cos(angle),
                         centerY + radius * std::sin(angle),
                         {std::cos(angle), std::sin(angle)},
                         v0 + (v1 - v0) * t});
    }
}

Mesh MakeSphere(int slices) {
    Mesh m;
    std::vector<Ring> rings;
    AddHemisphereRings(rings, 0.5f, 0.0f, false, slices / 2 - 2, 0.0f, 0.5f);
    rings.pop_back();
    AddHemisphereRings(rings, 0.5f, 0.0f, true, slices / 2 - 2, 0.5f, 1.0f);
    AddRevolution(m, rings, slices);
    return m;
}

Mesh MakeCapsule(int slices) {
    Mesh m;
    std::vector<Ring> rings;
    AddHemisphereRings(rings, 0.5f, -0.5f, false, slices / 4, 0.0f, 0.25f);
    AddHemisphereRings(rings, 0.5f, 0.5f, true, slices / 4, 0.75f, 1.0f);
    AddRevolution(m, rings, slices);
    return m;
}

Mesh MakeCylinder(int slices) {
    Mesh m;
    AddRevolution(m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, slices);
    // Flat caps with their own normals; neighbouring triangles share the rim's vertices, since
    // every vertex costs shading work in software GL.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 n{0, side, 0};
        const int32_t center = AddVertex(m, {0, side, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s < slices; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
            AddVertex(m, {0.5f * std::cos(a), side, 0.5f * std::sin(a)}, n,
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < slices; ++s)
            AddTriangle(m, center, center + 1 + s, center + 1 + (s + 1) % slices, n);
    }
    return m;
}

// The tiny shapes and dots: rings of `slices` corners with no seam and single points at the poles,
// since at a few pixels no texture seam or pole shading shows and every corner costs. Each ring
// is (radius, y, normal); consecutive rings are joined by a band, and the ends close on a point at
// the given heights, if any.
void AddTinyRevolution(Mesh& m, int slices, const std::vector<Ring>& rings,
                       std::optional<float> bottomPole, std::optional<float> topPole) {
    const auto first = static_cast<int32_t>(m.vertices.size());
    for (const Ring& ring : rings)
        for (int s = 0; s < slices; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
            const glm::vec3 radial{std::cos(angle), 0.0f, std::sin(angle)};
            AddVertex(m, radial * ring.Radius + glm::vec3(0, ring.Y, 0),
                      glm::normalize(radial * ring.Normal.x + glm::vec3(0, ring.Normal.y, 0)),
                      {static_cast<float>(s) / static_cast<float>(slices), ring.V});
        }
    const auto corner = [&](size_t ring, int s) {
        return first + static_cast<int32_t>(ring) * slices + (s % slices);
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < slices; ++s) {
            const int32_t a = corner(r, s), b = corner(r, s + 1), c = corner(r + 1, s), d = corner(r + 1, s + 1);
            const glm::vec3 outward = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
            AddTriangle(m, a, b, d, outward);
            AddTriangle(m, a, d, c, outward);
        }
    const auto pole = [&](float y, size_t ring, float v) {
        const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        const int32_t tip = AddVertex(m, {0, y, 0}, n, {0.5f, v});
        for (int s = 0; s < slices; ++s) {
            const int32_t a = corner(ring, s), b = corner(ring, s + 1);
            AddTriangle(m, tip, a, b, m.normals[a] + m.normals[b] + n);
        }
    };
    if (bottomPole) pole(*bottomPole, 0, 0.0f);
    if (topPole) pole(*topPole, rings.size() - 1, 1.0f);
}

Mesh MakeTinySphere(int slices) {
    Mesh m;
    AddTinyRevolution(m, slices, {{0.5f, 0.0f, {1, 0}, 0.5f}}, -0.5f, 0.5f);
    return m;
}

Mesh MakeTinyCapsule(int slices) {
    Mesh m;
    AddTinyRevolution(m, slices, {{0.5f, -0.5f, {1, 0}, 0.25f}, {0.5f, 0.5f, {1, 0}, 0.75f}}, -1.0f, 1.0f);
    return m;
}

Mesh MakeTinyCylinder(int slices) {
    Mesh m;
    AddTinyRevolution(m, slices, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, std::nullopt,
                      std::nullopt);
    // Flat caps with their own normals, fanned from one corner.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 n{0, side, 0};
        const auto first = static_cast<int32_t>(m.vertices.size());
        for (int s = 0; s < slices; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(slices);
            AddVertex(m, {0.5f * std::cos(a), side, 0.5f * std::sin(a)}, n,
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 1; s + 1 < slices; ++s) AddTriangle(m, first, first + s, first + s + 1, n);
    }
    return m;
}

Mesh MakePlane() {
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return m;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type, PrimitiveDetail detail) {
    using Shapes = std::array<std::shared_ptr<const Mesh>, 7>;
    static const auto box = std::make_shared<const Mesh>(MakeBox());
    static const auto plane = std::make_shared<const Mesh>(MakePlane());
    static const auto quad = std::make_shared<const Mesh>(MakeQuad());
    // Flat shapes have no fewer triangles to give: every detail shares them.
    auto shapes = [](Mesh sphere, Mesh capsule, Mesh cylinder) {
        return Shapes{nullptr,
                      box,
                      std::make_shared<const Mesh>(std::move(sphere)),
                      std::make_shared<const Mesh>(std::move(capsule)),
                      std::make_shared<const Mesh>(std::move(cylinder)),
                      plane,
                      quad};
    };
    static const std::array<Shapes, 4> details{
        shapes(MakeSphere(kSlices), MakeCapsule(kSlices), MakeCylinder(kSlices)),
        shapes(MakeSphere(kLowSlices), MakeCapsule(kLowSlices), MakeCylinder(kLowSlices)),
        shapes(MakeTinySphere(kTinySlices), MakeTinyCapsule(kTinySlices), MakeTinyCylinder(kTinySlices)),
        shapes(MakeTinySphere(kDotSlices), MakeTinyCapsule(kDotSlices), MakeTinyCylinder(kDotSlices))};
    const auto index = static_cast<size_t>(type);
    const auto level = static_cast<size_t>(detail);
    if (index >= details[0].size()) throw std::out_of_range("Mesh::Primitive: unknown primitive type");
    if (level >= details.size()) throw std::out_of_range("Mesh::Primitive: unknown detail");
    return details[level][index];
}

}  // namespace engine
