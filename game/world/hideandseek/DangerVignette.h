#pragma once
/// The in-game screen's edge tint: blends from its near colour to its far colour by the monster's
/// distance, with one pair while the monster hunts the player and another while it does not.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"

namespace game {

class DangerVignette : public engine::Component {
public:
    float _nearMonsterDistance = 5.0f;
    float _farMonsterDistance = 25.0f;
    engine::Color _hasDangerNearMonsterColor;
    engine::Color _hasDangerFarMonsterColor;
    engine::Color _notDangerNearMonsterColor;
    engine::Color _notDangerFarMonsterColor;
    engine::ObjRef<engine::Image> _vignette;

    /// Tints the vignette (when there is one) for a monster `distanceToDanger` metres away.
    void UpdateView(bool hasDanger, float distanceToDanger);

    template <class V>
    void Visit(V& v) {
        v("_nearMonsterDistance", _nearMonsterDistance);
        v("_farMonsterDistance", _farMonsterDistance);
        v("_hasDangerNearMonsterColor", _hasDangerNearMonsterColor);
        v("_hasDangerFarMonsterColor", _hasDangerFarMonsterColor);
        v("_notDangerNearMonsterColor", _notDangerNearMonsterColor);
        v("_notDangerFarMonsterColor", _notDangerFarMonsterColor);
        v("_vignette", _vignette);
    }

private:
    bool _reportedBadDistances = false;
};

}  // namespace game
