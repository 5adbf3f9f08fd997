/*
 * Gathers the system registrations of the game's features into one call that takes effect once per
 * process.
 */
#include "game/GameSystems.h"

#include "game/characters/CharacterSystems.h"
#include "game/combat/CombatSystems.h"
#include "game/frame/ecs/FrameSystems.h"
#include "game/meta/ingame/HudSystems.h"
#include "game/meta/pickups/PickUpSystems.h"
#include "game/meta/shop/RotateShopItemSystem.h"
#include "game/services/ads/CooldownSystems.h"
#include "game/services/audio/AudioSystem.h"
#include "game/world/modes/ModeSystems.h"

namespace game {

void RegisterGameSystems() {
    static bool registered = false;
    if (registered) return;
    // Set before the features register, so a call made from inside one of them would return at
    // once instead of registering everything again.
    registered = true;
    RegisterFrameSystems();
    RegisterCharacterSystems();
    RegisterCombatSystems();
    RegisterModeSystems();
    RegisterHudSystems();
    RegisterPickUpSystems();
    RegisterShopSystems();
    Audio::RegisterAudioSystems();
    Ads::RegisterCooldownSystems();
}

}  // namespace game
