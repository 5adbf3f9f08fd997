#pragma once
/// An object spawner: makes objects from a weighted list of templates at its first free spawn
/// point, at random intervals after an arming delay, optionally only during battle and optionally
/// hurting itself each time.
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string>
#include <vector>

namespace game {

class ObjectSpawner : public AEcsComponent {
public:
    struct SpawnData {
        engine::ObjRef<engine::GameObject> prefab;
        float weight = 0.0f;

        template <class V>
        void Visit(V& v) {
            v("prefab", prefab);
            v("weight", weight);
        }
    };

    float spawnDelay = 0.0f;  ///< seconds before the spawner arms itself
    float spawnTimeMin = 0.0f;
    float spawnTimeMax = 0.0f;
    float selfDamageOnSpawn = 0.0f;  ///< needs a Health of its own
    bool activateOnBattle = false;   ///< count down only while battle mode is on
    std::vector<SpawnData> spawnData;
    std::vector<engine::ObjRef<engine::Transform>> spawnPoints;
    float timer = 0.0f;  ///< seconds to the next expiry
    bool spawnAllowed = false;

    /// Also starts the countdown at `spawnDelay`, so that the first expiry arms the spawner.
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<ObjectSpawner>(world, entity);
        timer = spawnDelay;
    }
    /// False, with " Empty spawn data" or " Empty spawn points" after the prefix.
    bool Validate(const std::string& sPrefix, Mode mode) override;

    template <class V>
    void Visit(V& v) {
        v("spawnDelay", spawnDelay);
        v("spawnTimeMin", spawnTimeMin);
        v("spawnTimeMax", spawnTimeMax);
        v("selfDamageOnSpawn", selfDamageOnSpawn);
        v("activateOnBattle", activateOnBattle);
        v("spawnData", spawnData);
        v("spawnPoints", spawnPoints);
        v("timer", timer);
        v("spawnAllowed", spawnAllowed);
    }
};

}  // namespace game
