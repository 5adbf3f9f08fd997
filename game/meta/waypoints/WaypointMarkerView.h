#pragma once
/// A marker on the screen: an arrow part turned towards an off-screen point, a distance label, and
/// one view shown while the point is on screen and another while it is not.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>

namespace game {

class WaypointMarkerView : public AEcsComponent {
public:
    /// The part turned towards an off-screen point; empty turns the whole view.
    engine::ObjRef<engine::Transform> _rotateDummy;
    std::string DistanceTextFormat = "{0}";
    engine::ObjRef<engine::Text> DistanceText;
    engine::ObjRef<engine::GameObject> VisibleView;
    engine::ObjRef<engine::GameObject> InvisibleView;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<WaypointMarkerView>(world, entity);
    }

    /// The view's own rectangle, looked up on first use (null on an object without one).
    engine::RectTransform* Rect() {
        if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
        return _rectTransform.Get();
    }

    template <class V>
    void Visit(V& v) {
        v("_rotateDummy", _rotateDummy);
        v("DistanceTextFormat", DistanceTextFormat);
        v("DistanceText", DistanceText);
        v("VisibleView", VisibleView);
        v("InvisibleView", InvisibleView);
    }

private:
    engine::ObjRef<engine::RectTransform> _rectTransform;
};

}  // namespace game
