#pragma once
/// A background that scrolls its raw image's texture diagonally, on scaled time.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"

namespace game {

class AnimBackground : public engine::Component {
public:
    engine::ObjRef<engine::RawImage> animBackground;
    float speed = 0.3f;

    template <class V>
    void Visit(V& v) {
        v("animBackground", animBackground);
        v("speed", speed);
    }

    /// The texture rectangle moves by (-speed, +speed) per second; its size stays.
    void Update() override;
};

}  // namespace game
