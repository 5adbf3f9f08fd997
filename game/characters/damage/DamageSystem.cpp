#include "game/characters/damage/DamageSystem.h"

#include "engine/core/Log.h"
#include "game/characters/health/Health.h"
#include "game/characters/player/Player.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/settings/GameSettings.h"

#include <algorithm>
#include <cmath>

namespace game {

void DamageSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter = &_world->Filter<DamageComponent>().End();
    _damages = &_world->GetPool<DamageComponent>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void DamageSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        // A copy: the sound request below adds an entity to this world.
        const DamageComponent damage = _damages->Get(entity);
        // A target that went or was replaced, or one that cannot be hurt, changes nothing.
        if (!EcsFactory::Has<RefComponent<Health>>(damage.To)) continue;
        Health* health = EcsFactory::Get<RefComponent<Health>>(damage.To).Value.Get();
        if (!health) continue;
        if (std::isnan(damage.Value)) {
            engine::Log::Error("DamageSystem: a damage request of " + DamageReasonName(damage.Reason) +
                               " without a number; " + health->GetGameObject()->Name() + " keeps its health");
            continue;
        }
        health->SetValue(std::clamp(health->CurrentHp() - damage.Value, 0.0f, health->HighestHp()));
        EcsFactory::GetOrCreate<WasDamage>(damage.To);

        if (!EcsFactory::Has<RefComponent<Player>>(damage.To)) continue;
        Messenger::Send<UIEvent_PlayerDamaged>();
        // The last hit is voiced by the death sound instead.
        if (health->CurrentHp() > 0.0f)
            if (const Audio::AudioConfig* audio = Facade::Settings().AudioConfig.Get())
                _sounds->Add(_world->NewEntity()).DataType = audio->PlayerGetDamageSoundDataType;
    }
}

}  // namespace game
