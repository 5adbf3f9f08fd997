#pragma once
/// The water side of swimming: which volumes a body's collector is inside, and the mark of a
/// volume whose surface is its lowest face.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

#include <vector>

namespace game {

/// On a swimmer's entity while its collector is inside at least one water volume (kept from the
/// trigger events); removed when the list empties.
struct InWater {
    std::vector<engine::ObjRef<engine::GameObject>> Waters;

    template <class V>
    void Visit(V& v) {
        v("Waters", Waters);
    }
};

/// On a water volume: its surface is its lowest face, and a body inside is held against that face
/// from above instead of floating at the top.
class InverseWaterTag : public engine::Component {};

}  // namespace game
