#pragma once
/// Sandbox only: once per scene, as soon as a player exists, every catalogue creature that carries
/// a Pet is put on the ground around the player (a pet that finds no ground is left out). The pets
/// then build themselves as units.
#include "engine/ecs/Ecs.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/PetSpawnConfig.h"

#include <glm/vec3.hpp>

#include <optional>

namespace game {

class SandboxSharedData;

class SpawnPetsSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void SpawnPets(glm::vec3 playerPosition);
    std::optional<glm::vec3> FindSpot(glm::vec3 center) const;

    SandboxSharedData* _shared = nullptr;
    // The configuration's values (its defaults when the settings have none).
    float _radius = PetSpawnConfig().SpawnPetFromPlayerRadius;
    float _attempts = PetSpawnConfig().FindSpawnPetPositionAttempt;
    engine::EcsFilter* _players = nullptr;
    engine::EcsPool<RefComponent<Player>>* _playerRefs = nullptr;
};

}  // namespace game
