#pragma once
/// The ragdoll state machine's systems: each frame's step of every SmartRagdoll, the hand-back
/// of a ragdoll that can animate again, the death ragdoll a dying object leaves, and the player's
/// death ragdoll of the scenario modes watched by the death camera.
#include "engine/ecs/Ecs.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/characters/ragdoll/RagdollComponents.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class SmartRagdoll;
class DieWithRagdoll;
class Player;
class AnimatorComponent;
class HideAndSeekSceneData;

/// One state step of every SmartRagdoll, kept down while its entity has the LockExitRagdoll tag.
class UpdateSmartRagdollSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<SmartRagdoll>>* _ragdolls = nullptr;
    engine::EcsPool<LockExitRagdoll>* _locks = nullptr;
};

/// A knocked-down character that can animate again loses ActiveRagdollTag and gets StopRagdollTag.
class StopRagdollSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<SmartRagdoll>>* _ragdolls = nullptr;
    engine::EcsPool<ActiveRagdollTag>* _active = nullptr;
    engine::EcsPool<StopRagdollTag>* _stops = nullptr;
};

/// A dying object's ragdoll is detached, switched on and lives on as an entity of its own for
/// DieWithRagdollTime seconds.
class DieWithRagdollSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<DieWithRagdoll>>* _ragdolls = nullptr;
    engine::EcsPool<RefComponent<AnimatorComponent>>* _animators = nullptr;
};

/// The dying player leaves a ragdoll copy that the death camera watches until the player respawns.
class PlayerDieWithRagdollSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsWorld* _world = nullptr;
    HideAndSeekSceneData* _sceneData = nullptr;
    engine::EcsFilter* _dying = nullptr;
    engine::EcsFilter* _controlled = nullptr;
    engine::EcsPool<RefComponent<Player>>* _players = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
    engine::EcsPackedEntityWithWorld _ragdoll;
};

}  // namespace game
