/*
 * Scatters pets around the sandbox's player. Init ties the system to the sandbox's shared data,
 * takes the radius and attempt count, and prepares the player filter. Run then waits, frame after
 * frame, for a player reference that resolves, casts rays down for each pet and raises a flag in
 * the shared data that stops later runs. Init has to come first, as Run uses its pointers
 * unchecked.
 */
#include "game/characters/unitspawn/SpawnPetsSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/characters/units/Pet.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/modes/SandboxGame.h"

#include <stdexcept>

namespace game {

namespace {

// The search starts this far above the player, so a pet may land on a rise as well as in a dip.
constexpr float kCenterHeight = 10.0f;
// Measured from the raised start, so it reaches 40 below the player: with the player at height 3
// the ray runs from 13 down to -37. Ground above 13 is not found.
constexpr float kDownRayLength = 50.0f;

}  // namespace

void SpawnPetsSystem::Init(engine::EcsSystems& systems) {
    _shared = dynamic_cast<SandboxSharedData*>(systems.GetShared<ASharedData>());
    if (!_shared) throw std::logic_error("SpawnPetsSystem: the shared data is not the sandbox's");
    // Without a configuration of its own the defaults stand.
    if (const PetSpawnConfig* config = AssetsManager::Settings().PetSpawnConfig.Get()) {
        _radius = config->SpawnPetFromPlayerRadius;
        _attempts = config->FindSpawnPetPositionAttempt;
    }
    engine::EcsWorld& world = systems.GetWorld();
    _players = &world.Filter<RefComponent<Player>>().End();
    _playerRefs = &world.GetPool<RefComponent<Player>>();
}

void SpawnPetsSystem::Run(engine::EcsSystems&) {
    if (_shared->WasSpawnPets) return;
    for (int entity : *_players) {
        const Player* player = _playerRefs->Get(entity).Value.Get();
        if (!player) continue;
        SpawnPets(player->GetTransform()->Position());
        // Set after one pass whatever it placed, so a pet that found no ground is not tried again.
        _shared->WasSpawnPets = true;
        return;
    }
}

void SpawnPetsSystem::SpawnPets(glm::vec3 playerPosition) {
    const glm::vec3 center = playerPosition + engine::Vec3::Up() * kCenterHeight;
    for (const engine::ObjRef<ContentComponent>& entry : Facade::AllContentComponents()) {
        const ContentComponent* content = entry.Get();
        const engine::GameObject* pet = content ? content->GetGameObject() : nullptr;
        if (!pet || !pet->GetComponent<Pet>()) continue;
        if (const std::optional<glm::vec3> spot = FindSpot(center))
            engine::Instantiate(pet, *spot, engine::Quat::Identity());  // a failure logs why
    }
}

std::optional<glm::vec3> SpawnPetsSystem::FindSpot(glm::vec3 center) const {
    // The count is compared as a float, as the setting is one: 10.5 allows 11 attempts.
    for (float attempt = 0.0f; attempt < _attempts; attempt += 1.0f) {
        // Only the bearing is random: forward turned about up stays level, so each ray starts
        // exactly _radius away from the player horizontally.
        const float angle = engine::Random::Range(0.0f, 360.0f);
        const glm::vec3 direction =
            engine::Quat::AngleAxis(angle, engine::Vec3::Up()) * engine::Vec3::Forward();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(center + direction * _radius, -engine::Vec3::Up(), hit, kDownRayLength))
            return hit.Point;
    }
    // Also the result when _attempts is 0 or less, as the loop then never runs.
    return std::nullopt;
}

}  // namespace game
