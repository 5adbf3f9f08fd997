/*
 * Holds the main camera by reference and copies its rotation onto this object; while there is no
 * camera, the object keeps its last rotation.
 */
#include "game/frame/ui/Billboard.h"

#include "engine/scene/Transform.h"

namespace game {

void Billboard::Awake() {
    _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
}

void Billboard::LateUpdate() {
    if (!_camera) _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
    if (const engine::Camera* camera = _camera.Get())
        GetTransform()->SetRotation(camera->GetTransform()->Rotation());
}

}  // namespace game
