#pragma once
/// The sandbox screen's clear-all button: removes every object the player has placed or moved,
/// behind a rewarded ad unless rewarded ads are off.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"

namespace game {

class UI_ClearAllButton : public engine::Component {
public:
    /// The rewarded-ad badge of the button.
    engine::ObjRef<engine::GameObject> _adsView;

    template <class V>
    void Visit(V& v) {
        v("_adsView", _adsView);
    }

    void Update() override;
    /// Clears at once with rewarded ads off; otherwise once the ad's reward is granted.
    void OnButton_ClearAll();
    /// Destroys every touched placeable entity of the running scene, scene objects included, and
    /// locks the ad-unlocked contents again.
    void ClearAllObjects();
};

}  // namespace game
