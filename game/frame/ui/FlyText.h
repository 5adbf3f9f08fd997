#pragma once
/// A floating text (damage numbers, notices): rises from its place, sized and faded by curves
/// over its progress, on scaled time, then destroys its object.
#include "engine/content/AnimationCurve.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

class FlyText : public engine::Component {
public:
    engine::ObjRef<engine::CanvasGroup> canvasGroup;
    /// Set by the caller before Show.
    engine::ObjRef<engine::Text> text;
    engine::AnimationCurve sizeCurve;
    engine::AnimationCurve colorCurve;
    /// Use this text's own rise instead of the game settings'.
    bool IsCustomMovement = false;
    float FlyTextStartY = 1.0f;
    float FlyTextOffsetY = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("canvasGroup", canvasGroup);
        v("text", text);
        v("sizeCurve", sizeCurve);
        v("colorCurve", colorCurve);
        v("IsCustomMovement", IsCustomMovement);
        v("FlyTextStartY", FlyTextStartY);
        v("FlyTextOffsetY", FlyTextOffsetY);
    }

    /// Starts the flight when the object is active in the hierarchy; nothing otherwise. With
    /// `scaleOnDistance` the size also grows with the distance to the main camera.
    void Show(bool scaleOnDistance);

private:
    engine::Routine Fly(bool scaleOnDistance);
    engine::ObjRef<engine::Camera> _camera;
};

}  // namespace game
