#include "game/characters/player/Player.h"

namespace game {

void Player::OnEnable() {
    UnitAnimationEventHandler* handler = _animationEventHandler.Get();
    if (!handler) return;
    _listenedHandler = handler;
    _attackToken = handler->OnAttack.Add([this] { WasAttackEvent = true; });
}

void Player::OnDisable() {
    // The handler it listened to, even if the reference was pointed elsewhere meanwhile.
    if (UnitAnimationEventHandler* handler = _listenedHandler.Get()) handler->OnAttack.Remove(_attackToken);
    _listenedHandler.Reset();
    _attackToken = 0;
}

}  // namespace game
