#pragma once
/// A pick-up of a sandbox map. For now it carries only whether it asks for a rewarded ad before it
/// grants anything; the collecting, respawning and views come with the pick-up systems.
#include "engine/scene/Component.h"

namespace game {

class PickUpItem : public engine::Component {
public:
    /// Asks for rewarded ads before granting.
    bool ForAds = false;

    template <class V>
    void Visit(V& v) {
        v("ForAds", ForAds);
    }
};

}  // namespace game
