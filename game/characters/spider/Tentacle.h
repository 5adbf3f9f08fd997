#pragma once
/// A limb drawn as a procedural tube around a few bone points in its object's local space (the
/// first bone is the hip): the base of the spider's feet and of its attack tentacle. Bending it
/// towards a tip point lays the bones on an arc that bulges upwards by 15 % of the span.
#include "engine/content/AnimationCurve.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "game/characters/spider/TubeMesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

class Tentacle : public engine::Component {
public:
    int bonesCount = 5;
    float length = 1.0f;
    int tubeSegments = 8;
    float tubeRadius = 1.0f;
    engine::AnimationCurve tubeRadiusCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    std::vector<glm::vec3> bones;
    engine::ObjRef<engine::MeshFilter> _mf;

    ~Tentacle() override = 0;

    /// A straight tube of `bonesCount` bones along local right, `length` long, and a new mesh for
    /// it on the object's MeshFilter.
    void Prepare();
    /// Rebuilds the filter's own mesh from the bones, in place; nothing while the last bone is
    /// less than 0.1 from the first (the previous mesh stays).
    void UpdatePoints();
    /// Lays the bones on the arc from the hip to `localTip` and rebuilds the mesh.
    void BendTowards(glm::vec3 localTip);

    template <class V>
    void Visit(V& v) {
        v("bonesCount", bonesCount);
        v("length", length);
        v("tubeSegments", tubeSegments);
        v("tubeRadius", tubeRadius);
        v("tubeRadiusCurve", tubeRadiusCurve);
        v("bones", bones);
        v("_mf", _mf);
    }

private:
    /// The MeshFilter on this object, found on first use; a missing one is said once.
    engine::MeshFilter* Filter();

    TubeMesh _tube;
    bool _saidNoFilter = false;
};

inline Tentacle::~Tentacle() = default;

}  // namespace game
