#pragma once
/// Where the player's pets are put when a sandbox scene starts.
#include "engine/content/Asset.h"

namespace game {

class PetSpawnConfig : public engine::Asset {
public:
    /// Horizontal distance of each pet from the player.
    float SpawnPetFromPlayerRadius = 10.0f;
    /// Placement attempts per pet, compared as a float (10.5 allows 11).
    float FindSpawnPetPositionAttempt = 10.0f;

    template <class V>
    void Visit(V& v) {
        v("SpawnPetFromPlayerRadius", SpawnPetFromPlayerRadius);
        v("FindSpawnPetPositionAttempt", FindSpawnPetPositionAttempt);
    }
};

}  // namespace game
