#pragma once
/// The countdown that makes an entity (with its child entities and scene objects) destroy itself
/// after a given time, optionally shown as whole seconds on a label and as an image's fill.
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

/// Writers set `total` and `current` directly on a LifeTime they add or find.
struct LifeTime {
    float total = 0.0f;    ///< life span, seconds
    float current = 0.0f;  ///< time lived so far, seconds
    engine::ObjRef<engine::Text> text;
    engine::ObjRef<engine::Image> fillImage;

    template <class V>
    void Visit(V& v) {
        v("total", total);
        v("current", current);
        v("text", text);
        v("fillImage", fillImage);
    }
};

/// While present the entity's LifeTime does not advance.
struct StopLifeTime {};

/// Gives its object's entity a LifeTime from content; it keeps no reference record of itself.
class LifeTimeComponent : public AEcsComponent {
public:
    float _lifeTime = 0.0f;
    engine::ObjRef<engine::Text> _text;
    engine::ObjRef<engine::Image> _fillImage;

    void InitEcs(engine::EcsWorld& world, int entity) override;

    template <class V>
    void Visit(V& v) {
        v("_lifeTime", _lifeTime);
        v("_text", _text);
        v("_fillImage", _fillImage);
    }
};

}  // namespace game
