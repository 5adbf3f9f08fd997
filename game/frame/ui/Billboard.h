#pragma once
/// Turns its object to the main camera's rotation every frame (world-space labels).
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

namespace game {

class Billboard : public engine::Component {
public:
    void Awake() override;
    /// Finds the main camera again when it has none or its camera was destroyed.
    void LateUpdate() override;

private:
    engine::ObjRef<engine::Camera> _camera;
};

}  // namespace game
