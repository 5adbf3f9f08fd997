#pragma once
/// The death explosion: every health within the dying object's DieDamageComponent radius is hurt
/// once (next frame, through the damage pipeline); characters are pushed through their Force,
/// other bodies by an explosion force on each collider hit.
#include "engine/ecs/Ecs.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/frame/ecs/EcsComponents.h"

#include <array>
#include <vector>

namespace game {

class DieDamageComponent;
class CharacterMovement;
class Health;

class DieDamageSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    /// Hits beyond this many colliders in one explosion are not seen.
    static constexpr int kMaxHits = 64;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Explode(int entity, const DieDamageComponent& explosion);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _filter = nullptr;
    engine::EcsPool<RefComponent<DieDamageComponent>>* _explosions = nullptr;
    engine::EcsPool<RefComponent<CharacterMovement>>* _characters = nullptr;
    std::array<engine::RaycastHit, kMaxHits> _hits;
    std::vector<const Health*> _handled;
};

}  // namespace game
