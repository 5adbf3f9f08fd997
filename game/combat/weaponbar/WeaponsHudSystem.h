#pragma once
/// While the in-game screen is open, the weapon bar lists the player's weapons that are shown in
/// the HUD, in the holder's order, with the held one highlighted.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/combat/weapons/WeaponHolder.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class WeaponsHudSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<RefComponent<WeaponHolder>>* _holders = nullptr;
};

}  // namespace game
