#pragma once
/// The spider's striking limb: each frame it is bent towards its tip point LastBonePos (world
/// space), and the optional `top` object sits on the tip looking along the last segment.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/spider/Tentacle.h"

namespace game {

class AttackTentacle : public Tentacle {
public:
    engine::ObjRef<engine::Transform> top;
    glm::vec3 LastBonePos{0.0f};

    /// After the routines (the attack moves the tip there), so the tube drawn is this frame's.
    void LateUpdate() override;

    template <class V>
    void Visit(V& v) {
        Tentacle::Visit(v);
        v("top", top);
        v("LastBonePos", LastBonePos);
    }
};

}  // namespace game
