/*
 * Turns a distance into a blend factor and writes the mixed colour to the image. The danger flag
 * selects the colour pair only and does not affect the factor.
 */
#include "game/world/hideandseek/DangerVignette.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace game {

namespace {

// Mixes alpha too and does not clamp t, so the caller must keep it within 0 to 1.
engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void DangerVignette::UpdateView(bool hasDanger, float distanceToDanger) {
    engine::Image* vignette = _vignette.Get();
    if (!vignette) return;
    float t = 0.0f;
    if (_nearMonsterDistance < _farMonsterDistance) {
        // With the default 5 and 25, distance 10 gives 0.25, a quarter of the way to the far
        // colour; anything beyond 25 stays at 1.
        t = std::clamp((distanceToDanger - _nearMonsterDistance) / (_farMonsterDistance - _nearMonsterDistance),
                       0.0f, 1.0f);
    } else {
        // No band to blend across: switch from the near colour to the far one at the near distance.
        if (!_reportedBadDistances) {
            engine::Log::Error("DangerVignette on {}: _nearMonsterDistance {} is not below _farMonsterDistance {}",
                               GetGameObject()->Name(), _nearMonsterDistance, _farMonsterDistance);
            // Limits the error to one line per component, however often the view is updated.
            _reportedBadDistances = true;
        }
        t = distanceToDanger > _nearMonsterDistance ? 1.0f : 0.0f;
    }
    const engine::Color& near = hasDanger ? _hasDangerNearMonsterColor : _notDangerNearMonsterColor;
    const engine::Color& far = hasDanger ? _hasDangerFarMonsterColor : _notDangerFarMonsterColor;
    vignette->SetColor(Blend(near, far, t));
}

}  // namespace game
