/*
 * Builds a tube mesh by setting a ring of points about each bone and joining neighbouring rings
 * with triangles. Build computes the ring points first, then passes each corner through a hash
 * table that returns the existing vertex for an equal point, so neighbouring faces share vertices.
 * The turn table, slots and point buffers are kept between calls, so one object serves one build
 * at a time.
 */
#include "game/characters/spider/TubeMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Turned about a vertical axis, up would stay put and the ring would shrink to its centre.
constexpr glm::vec3 kAcrossVertical{0.0f, 0.0f, 1.0f};

uint32_t Bits(float f) {
    // +0 and -0 are equal points and must land in the same slot.
    return std::bit_cast<uint32_t>(f + 0.0f);
}

size_t HashOf(glm::vec3 p) {
    uint64_t h = Bits(p.x) * 0x9E3779B97F4A7C15ull;
    h ^= (Bits(p.y) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (Bits(p.z) + 0x165667B19E3779F9ull) * 0x27D4EB2F165667C5ull;
    // Round coordinates such as 0.5 or 2 leave the low bits of these products unchanged, and
    // _slotMask looks only at low bits; the shift brings higher ones down.
    return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

void TubeMesh::PrepareTable(size_t maxVertices) {
    // A power of two, so _slotMask can stand for a modulo, and at least twice the vertices, so
    // IndexOf finds a free slot: 40 points give 128.
    size_t size = 16;
    while (size < maxVertices * 2) size *= 2;
    if (_slots.size() != size) _slots.resize(size);
    std::fill(_slots.begin(), _slots.end(), -1);
    _slotMask = size - 1;
}

void TubeMesh::PrepareTurns(int segments) {
    if (_turnsFor == segments) return;
    _cos.resize(static_cast<size_t>(segments));
    _sin.resize(static_cast<size_t>(segments));
    for (int k = 0; k < segments; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / segments;
        _cos[static_cast<size_t>(k)] = static_cast<float>(std::cos(angle));
        _sin[static_cast<size_t>(k)] = static_cast<float>(std::sin(angle));
    }
    _turnsFor = segments;
}

int32_t TubeMesh::IndexOf(glm::vec3 p) {
    for (size_t slot = HashOf(p) & _slotMask;; slot = (slot + 1) & _slotMask) {
        const int32_t index = _slots[slot];
        if (index < 0) {
            _slots[slot] = static_cast<int32_t>(_vertices.size());
            _vertices.push_back(p);
            return _slots[slot];
        }
        // Different points can meet in one slot, so only an equal point counts as found.
        if (_vertices[static_cast<size_t>(index)] == p) return index;
    }
}

void TubeMesh::Build(const std::vector<glm::vec3>& bones, int segments, float radius,
                     const engine::AnimationCurve& radiusCurve, engine::Mesh& mesh) {
    _vertices.clear();
    _triangles.clear();
    const size_t count = bones.size();
    if (count >= 2 && segments >= 1) {
        const size_t ring = static_cast<size_t>(segments);
        PrepareTurns(segments);
        _ringPoints.resize(count * ring);
        for (size_t j = 0; j < count; ++j) {
            // An inner ring faces along the line between its two neighbours: for bones at (0,0),
            // (1,1) and (2,0) the middle one faces along x.
            const glm::vec3 along = j == 0           ? bones[1] - bones[0]
                                    : j == count - 1 ? bones[j] - bones[j - 1]
                                                     : bones[j + 1] - bones[j - 1];
            const float length = glm::length(along);
            const glm::vec3 axis = length > 1e-12f ? along / length : kUp;
            const bool vertical = glm::length(glm::cross(axis, kUp)) < 1e-6f;
            const glm::vec3 start = vertical ? kAcrossVertical : kUp;
            const float r =
                radius * radiusCurve.Evaluate(static_cast<float>(j) / static_cast<float>(count - 1));
            // The start vector turned about the axis (Rodrigues), positive angles turning as the
            // engine's rotations do.
            const glm::vec3 across = glm::cross(axis, start);
            // The part of the start vector along the axis is not turned; without this term a
            // sloping limb's points would not keep the distance r from the bone.
            const glm::vec3 alongPart = axis * glm::dot(axis, start);
            for (size_t k = 0; k < ring; ++k) {
                const float c = _cos[k], s = _sin[k];
                const glm::vec3 turned = start * c + across * s + alongPart * (1.0f - c);
                _ringPoints[j * ring + k] = bones[j] + turned * r;
            }
        }
        PrepareTable(count * ring);
        for (size_t j = 0; j + 1 < count; ++j)
            for (size_t k = 0; k < ring; ++k) {
                const size_t next = (k + 1) % ring;
                const int32_t p0 = IndexOf(_ringPoints[j * ring + k]);
                const int32_t p1 = IndexOf(_ringPoints[j * ring + next]);
                const int32_t p2 = IndexOf(_ringPoints[(j + 1) * ring + k]);
                const int32_t p3 = IndexOf(_ringPoints[(j + 1) * ring + next]);
                // The two triangles share the diagonal from p0 to p3 and run the same way round,
                // so both face the same side.
                _triangles.insert(_triangles.end(), {p0, p1, p3, p0, p3, p2});
            }
    }
    // With fewer than two bones or no segments both lists are empty, and so is the mesh.
    mesh.triangles.clear();
    // A copy of a primitive brings uv and colours for its own vertices, not the tube's.
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.vertices.assign(_vertices.begin(), _vertices.end());
    mesh.triangles.assign(_triangles.begin(), _triangles.end());
    mesh.RecalculateNormals();
    mesh.MarkChanged();
}

}  // namespace game
