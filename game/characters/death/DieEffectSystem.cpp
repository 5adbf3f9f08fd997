/*
 * Turns a death into requests for other systems: one for the visual effect, and one for the sound
 * when a sound is named. Nothing is shown or played here. Entities tagged DieWithoutEffect are
 * filtered out, which silences the sound as well.
 */
#include "game/characters/death/DieEffectSystem.h"

#include "game/characters/damage/DieWithoutTags.h"
#include "game/characters/death/DeathComponents.h"
#include "game/frame/ecs/EcsFactory.h"

namespace game {

void DieEffectSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _filter = &_world->Filter<RefComponent<DieEffectComponent>>()
                   .Inc<GameObjectDestroy>()
                   .Exc<DieWithoutEffect>()
                   .End();
    _effects = &_world->GetPool<RefComponent<DieEffectComponent>>();
    _sounds = &_world->GetPool<Audio::SpawnSound>();
}

void DieEffectSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        const DieEffectComponent* effect = _effects->Get(entity).Value.Get();
        // The pool holds a reference, and the component behind it may already be gone.
        if (!effect) continue;
        // The request is made even for an empty description: the effect system drops it.
        EcsFactory::CreateSpawnEffect(effect->EffectData, effect->EffectDummy()->Position(),
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The sound request gets a fresh entity, so it does not depend on the dying one, which is
        // about to be removed.
        if (!effect->SoundDataType.value.empty())
            _sounds->Add(_world->NewEntity()).DataType = effect->SoundDataType;
    }
}

}  // namespace game
