#pragma once
/// Entity tags of the hide-and-seek round.

namespace game {

/// On the countdown's timer entity (which also carries Timer).
struct GameStartTimer {};
/// On the round clock's timer entity (which also carries Timer).
struct GameTimer {};
/// On the timer entity that holds back the loss after the survivor player died.
struct ShowLoseTimer {};
/// On the computer-controlled monster's entity.
struct HideAndSeekMonsterTag {};
/// On the survivor player's entity once every goal is done: exits can be unlocked.
struct HasRoomExitKey {};
/// On the interaction objects that are the survivor player's goals.
struct PlayerInteractionObject {};
/// Survivors with it are left out of the round's survivors; nothing adds it yet.
struct SurvivorDied {};

}  // namespace game
