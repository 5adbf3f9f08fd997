/*
 * Holds a limb's bones in local space and rebuilds the tube mesh when they are bent. Prepare has
 * to come first: it lays out the bones and gives the filter the mesh that later bends rewrite in
 * place. With fewer than two bones BendTowards does nothing.
 */
#include "game/characters/spider/Tentacle.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace game {
namespace {

// A tip nearer the hip than this gives a tube too short to draw; the last one is kept.
constexpr float kMinDrawnSpan = 0.1f;
// A span of 2 lifts the middle of the limb by 0.3.
constexpr float kBulge = 0.15f;

}  // namespace

engine::MeshFilter* Tentacle::Filter() {
    if (!_mf) _mf = engine::ObjRef<engine::MeshFilter>(GetComponent<engine::MeshFilter>());
    if (!_mf && !_saidNoFilter) {
        engine::Log::Error("Tentacle on " + GetGameObject()->Name() +
                           ": no MeshFilter on its object; it is not drawn");
        _saidNoFilter = true;
    }
    return _mf.Get();
}

void Tentacle::Prepare() {
    bones.clear();
    if (bonesCount < 2) {
        engine::Log::Error("Tentacle on " + GetGameObject()->Name() + ": bonesCount " +
                           std::to_string(bonesCount) + " is below 2; it has no tube");
        // The bones stay empty, which makes later bends return at once.
        return;
    }
    // Five bones over a length of 1 stand at x = 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < bonesCount; ++i)
        bones.push_back(glm::vec3(1.0f, 0.0f, 0.0f) * length * static_cast<float>(i) /
                        static_cast<float>(bonesCount - 1));
    if (engine::MeshFilter* filter = Filter()) {
        // Each limb gets a mesh of its own, because UpdatePoints overwrites the filter's mesh.
        auto mesh = std::make_shared<engine::Mesh>();
        _tube.Build(bones, tubeSegments, tubeRadius, tubeRadiusCurve, *mesh);
        filter->SetMesh(std::move(mesh));
    }
}

void Tentacle::UpdatePoints() {
    if (bones.size() < 2 || glm::distance(bones.front(), bones.back()) < kMinDrawnSpan) return;
    if (engine::MeshFilter* filter = Filter())
        _tube.Build(bones, tubeSegments, tubeRadius, tubeRadiusCurve, *filter->GetMesh());
}

void Tentacle::BendTowards(glm::vec3 localTip) {
    const size_t n = bones.size();
    if (n < 2) return;
    const glm::vec3 hip = bones.front();
    const glm::vec3 span = localTip - hip;
    const float distance = glm::length(span);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // At t = 0 both added terms are 0, so repeated bends leave the hip where it is.
        bones[i] = hip + span * std::clamp(t, 0.0f, 1.0f) +
                   glm::vec3(0.0f, 1.0f, 0.0f) * distance * kBulge * std::sin(std::numbers::pi_v<float> * t);
    }
    UpdatePoints();
}

}  // namespace game
