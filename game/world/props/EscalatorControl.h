#pragma once
/// Decoration for an escalator: scrolls the handrail's texture at `speed` texture widths per
/// second of scaled time and tells the escalator's animator which way it runs ("reverse").
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <glm/glm.hpp>

namespace game {

class escalator_control : public engine::Component {
public:
    static constexpr const char* ReverseParameter = "reverse";

    /// The handrail's renderer; its own material is the one that scrolls.
    engine::ObjRef<engine::Renderer> handrailMat;
    float speed = 0.25f;
    /// The current texture offset; x stays within -1..1.
    glm::vec2 vecOffset{0.0f};
    bool forward = true;
    /// Taken from this object at start.
    engine::ObjRef<engine::Animator> elevatorAnim;

    void Start() override;
    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("handrailMat", handrailMat);
        v("speed", speed);
        v("vecOffset", vecOffset);
        v("forward", forward);
        v("elevatorAnim", elevatorAnim);
    }

private:
    bool _reportedMissing = false;
};

}  // namespace game
