/*
 * Ties behaviour settings classes to the strings that content picks them by, so one list of
 * BehaviourData entries can mix kinds. A settings object later builds its running behaviour
 * through Create.
 */
#include "game/characters/ai/BehaviourTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/characters/ai/behaviours/InteractPOIBehaviour.h"
#include "game/characters/ai/behaviours/LaserAttackBehaviour.h"
#include "game/characters/ai/behaviours/Pet_FollowBehaviour.h"
#include "game/characters/ai/behaviours/PursuitEnemyBehaviour.h"
#include "game/characters/ai/behaviours/SimpleAttackBehaviour.h"
#include "game/characters/ai/behaviours/SpiderAttackBehaviour.h"
#include "game/characters/ai/behaviours/SurvivorRetreatBehaviour.h"
#include "game/characters/ai/behaviours/WaitBehaviour.h"

namespace game {

void RegisterBehaviourTypes() {
    using namespace AI::Behaviours;
    auto& registry = engine::TypeRegistry::Instance();
    // The string is the key content refers to, so changing it breaks the entries that use it,
    // while a class can be renamed freely. The settings class is registered here, not the running
    // behaviour.
    registry.Register<Wait, BehaviourData>("Wait");
    registry.Register<PursuitEnemy, BehaviourData>("PursuitEnemy");
    registry.Register<SimpleAttack, BehaviourData>("SimpleAttack");
    registry.Register<SpiderAttack, BehaviourData>("SpiderAttack");
    registry.Register<LaserAttack, BehaviourData>("LaserAttack");
    registry.Register<Pet_Follow, BehaviourData>("Pet_Follow");
    registry.Register<InteractPOI, BehaviourData>("InteractPOI");
    registry.Register<SurvivorRetreat, BehaviourData>("SurvivorRetreat");
}

}  // namespace game
