/*
 * Moves the image's uvRect by one shared step per frame: at speed 0.3, a 0.1-second frame shifts
 * both axes by 0.03.
 */
#include "game/frame/ui/AnimBackground.h"

#include "engine/core/Time.h"

namespace game {

void AnimBackground::Update() {
    engine::RawImage* image = animBackground.Get();
    if (!image) return;
    const float step = speed * engine::Time::DeltaTime();
    image->uvRect.x -= step;
    image->uvRect.y += step;
}

}  // namespace game
