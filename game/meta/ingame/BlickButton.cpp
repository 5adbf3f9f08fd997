/*
 * Moves the texture rectangle a little each frame, and at the end position resets it and hands
 * over to a routine that blocks movement for the delay.
 */
#include "game/meta/ingame/BlickButton.h"

#include "engine/core/Time.h"

namespace game {

void BlickButton::OnEnable() {
    if (_isPausing && !_pause.IsRunning()) StartPause();
}

void BlickButton::Update() {
    engine::RawImage* image = animatedBlick.Get();
    if (!image || !IsCanShowBlick) return;
    // The sweep runs downward: with the defaults, from 1 to -1 at 3 per second, about 0.67
    // seconds.
    if (image->uvRect.x <= endPosX) {
        image->uvRect.x = startPosX;
        StartPause();
        return;
    }
    image->uvRect.x -= engine::Time::DeltaTime() * speedBlick;
}

void BlickButton::StartPause() {
    _isPausing = true;
    _pause = StartRoutine(Pause());
}

engine::Routine BlickButton::Pause() {
    IsCanShowBlick = false;
    co_await engine::WaitForSeconds{delayBlick};
    IsCanShowBlick = true;
    _isPausing = false;
}

}  // namespace game
