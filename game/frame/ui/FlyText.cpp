/*
 * Runs a floating label's whole life as one routine: Show starts Fly, which fixes the two ends of
 * the path, then moves, scales and fades the object over flyTextTime and finally destroys it.
 */
#include "game/frame/ui/FlyText.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"

namespace game {

void FlyText::Show(bool scaleOnDistance) {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    StartRoutine(Fly(scaleOnDistance));
}

engine::Routine FlyText::Fly(bool scaleOnDistance) {
    const GameSettings& settings = Facade::Settings();
    const float startY = IsCustomMovement ? FlyTextStartY : settings.flyTextStartY;
    const float offsetY = IsCustomMovement ? FlyTextOffsetY : settings.flyTextOffsetY;
    engine::Transform* t = GetTransform();
    const glm::vec3 up = t->Up();
    // Both ends are taken before the first step moves the object, so the path stays straight. With
    // startY 1 and offsetY 2 the label travels from 1 to 3 units along its up direction.
    const glm::vec3 start = t->LocalPosition() + up * startY;
    const glm::vec3 end = t->LocalPosition() + up * (startY + offsetY);
    _camera = engine::ObjRef<engine::Camera>(engine::Camera::Main());
    const float distScaleMod = settings.flyTextDistScaleMod;
    // The path's ends are captured by copy, while the curves and the camera are read through this
    // at each step.
    co_await engine::StartRoutine(Helper::Crt(settings.flyTextTime, [=, this](float p) {
        t->SetLocalPosition(start + (end - start) * p);
        float d = 1.0f;
        // Without a camera there is no distance to scale by: the curve's size as it is.
        if (scaleOnDistance)
            if (const engine::Camera* camera = _camera.Get())
                d = glm::distance(t->Position(), camera->GetTransform()->Position()) * distScaleMod;
        t->SetLocalScale(glm::vec3(sizeCurve.Evaluate(p) * d));
        if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = colorCurve.Evaluate(p);
    }));
    engine::Object::Destroy(GetGameObject());
}

}  // namespace game
