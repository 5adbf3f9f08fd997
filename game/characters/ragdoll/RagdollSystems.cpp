/*
 * Drives ragdolls from the entity world: it steps the living ones, hands back those that can
 * animate, and leaves ragdolls behind for the dead. Knock-down state passes between systems as
 * tags on the character's entity, while a death ragdoll becomes an entity of its own, independent
 * of the one that is dying. Both death systems react to the destroy marker, so they must run while
 * the marked entity and its object still exist.
 */
#include "game/characters/ragdoll/RagdollSystems.h"

#include "engine/content/Instantiate.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/player/Player.h"
#include "game/characters/player/PlayerConfig.h"
#include "game/characters/ragdoll/RagdollConfig.h"
#include "game/characters/ragdoll/SmartRagdoll.h"
#include "game/combat/lifetime/LifeTime.h"
#include "game/frame/ecs/AnimatorComponent.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/world/hideandseek/HideAndSeekData.h"

namespace game {

// ---- UpdateSmartRagdollSystem ----

void UpdateSmartRagdollSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<RefComponent<SmartRagdoll>>().End();
    _ragdolls = &world.GetPool<RefComponent<SmartRagdoll>>();
    _locks = &world.GetPool<LockExitRagdoll>();
}

void UpdateSmartRagdollSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        SmartRagdoll* ragdoll = _ragdolls->Get(entity).Value.Get();
        if (!ragdoll) continue;
        // The lock is refreshed before the step, so a tag present now already holds back this
        // frame's wake-up, and one that is gone stops doing so.
        ragdoll->SetLockExitRagdoll(_locks->Has(entity));
        ragdoll->UpdateStates();
    }
}

// ---- StopRagdollSystem ----

void StopRagdollSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _filter = &world.Filter<RefComponent<SmartRagdoll>>().Inc<ActiveRagdollTag>().End();
    _ragdolls = &world.GetPool<RefComponent<SmartRagdoll>>();
    _active = &world.GetPool<ActiveRagdollTag>();
    _stops = &world.GetPool<StopRagdollTag>();
}

void StopRagdollSystem::Run(engine::EcsSystems&) {
    for (int entity : *_filter) {
        const SmartRagdoll* ragdoll = _ragdolls->Get(entity).Value.Get();
        if (!ragdoll || !ragdoll->CanAnimate()) continue;
        // Losing the tag also takes the entity out of this filter, so one knock-down is handed
        // back once.
        _active->Del(entity);
        if (!_stops->Has(entity)) _stops->Add(entity);
    }
}

// ---- DieWithRagdollSystem ----

void DieWithRagdollSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    // Matches objects marked for destruction that own a death ragdoll, except those tagged to die
    // without one.
    _filter = &_world->Filter<GameObjectDestroy>()
                   .Inc<RefComponent<DieWithRagdoll>>()
                   .Exc<DieWithoutRagdoll>()
                   .End();
    _ragdolls = &_world->GetPool<RefComponent<DieWithRagdoll>>();
    _animators = &_world->GetPool<RefComponent<AnimatorComponent>>();
}

void DieWithRagdollSystem::Run(engine::EcsSystems&) {
    const RagdollConfig* config = AssetsManager::Settings().RagdollConfig.Get();
    // Without a configuration asset the default written in the class applies, 3 seconds.
    const float life = config ? config->DieWithRagdollTime : RagdollConfig{}.DieWithRagdollTime;
    for (int entity : *_filter) {
        DieWithRagdoll* dying = _ragdolls->Get(entity).Value.Get();
        RagdollHolder* holder = dying ? dying->_ragdollHolder.Get() : nullptr;
        if (!holder) continue;
        // Detaching comes first and keeps the world pose: still a child, the ragdoll would be
        // destroyed together with the dying object.
        holder->GetTransform()->SetParent(nullptr, true);
        holder->EnableRagdoll();
        const int left = _world->NewEntity();
        EcsFactory::RegisterInEcs(holder->GetGameObject(), *_world, left);
        // The animator is looked up on the dying entity, not on the new one, and switched off so
        // that it stops posing limbs that physics now moves.
        if (_animators->Has(entity))
            if (AnimatorComponent* animator = _animators->Get(entity).Value.Get())
                if (engine::Animator* controller = animator->Animator()) controller->SetEnabled(false);
        LifeTime& lifeTime = _world->GetPool<LifeTime>().Add(left);
        lifeTime.total = life;
        lifeTime.current = 0.0f;
    }
}

// ---- PlayerDieWithRagdollSystem ----

void PlayerDieWithRagdollSystem::Init(engine::EcsSystems& systems) {
    _world = &systems.GetWorld();
    _sceneData = systems.GetInjected<HideAndSeekSceneData>();
    _dying = &_world->Filter<RefComponent<Player>>().Inc<GameObjectDestroy>().End();
    _controlled = &_world->Filter<ControlledByPlayer>().End();
    _players = &_world->GetPool<RefComponent<Player>>();
    _destroys = &_world->GetPool<GameObjectDestroy>();
}

void PlayerDieWithRagdollSystem::Run(engine::EcsSystems&) {
    engine::VirtualCamera* camera = nullptr;
    if (_sceneData)
        if (engine::GameObject* cameraObject = _sceneData->PlayerDieCamera.Get())
            camera = cameraObject->GetComponent<engine::VirtualCamera>();

    // The player's previous ragdoll is released once an entity controlled by the player exists
    // again. Unpacking fails if the ragdoll's entity has already gone, and the world comparison
    // rejects a handle from another world. Clearing the handle makes the release happen once.
    int ragdoll = -1;
    std::shared_ptr<engine::EcsWorld> ragdollWorld;
    if (_ragdoll.Unpack(ragdollWorld, ragdoll) && ragdollWorld.get() == _world &&
        EcsFactory::HasAny(*_controlled)) {
        if (camera) camera->Priority = 0;
        if (!_destroys->Has(ragdoll)) _destroys->Add(ragdoll);
        _ragdoll = {};
    }

    // Runs after the release above, so a ragdoll created in this pass is not marked for
    // destruction by the same pass.
    for (int entity : *_dying) {
        const Player* player = _players->Get(entity).Value.Get();
        const PlayerConfig* config = AssetsManager::Settings().PlayerConfig.Get();
        const engine::GameObject* prefab = config ? config->PlayerRagdollPrefab.Get() : nullptr;
        if (player && prefab) {
            const engine::Transform* at = player->GetTransform();
            engine::GameObject* copy = engine::Instantiate(prefab, at->Position(), at->Rotation());
            if (copy) {
                const int spawned = _world->NewEntity();
                EcsFactory::RegisterInEcs(copy, *_world, spawned);
                // Kept as a packed handle because a plain entity number can be reused once its
                // entity is deleted.
                _ragdoll = _world->PackEntityWithWorld(spawned);
                if (camera) {
                    camera->Follow = engine::ObjRef<engine::Transform>(copy->GetTransform());
                    camera->LookAt = engine::ObjRef<engine::Transform>(copy->GetTransform());
                    // Raised so that this camera outranks those with a lower priority; the release
                    // above sets it back to 0.
                    camera->Priority = 100;
                }
            }
        }
        break;  // the first dying player only
    }
}

}  // namespace game
