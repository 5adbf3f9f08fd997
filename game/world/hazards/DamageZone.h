#pragma once
/// Damage zones: trigger volumes that hurt every body inside them on one shared rhythm.
#include "engine/scene/ObjRef.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <vector>

namespace game {

class DamageZone : public AEcsComponent {
public:
    float Damage = 1.0f;
    float DamageCooldown = 0.5f;  ///< seconds between ticks
    std::vector<engine::ObjRef<CollisionCollector>> Collecters;  ///< the bodies inside
    float CurrentDamageCooldown = 0.0f;  ///< seconds to the next tick

    int InteractionCount() const { return static_cast<int>(Collecters.size()); }

    /// Also starts the first countdown at a full cooldown.
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<DamageZone>(world, entity);
        CurrentDamageCooldown = DamageCooldown;
    }

    template <class V>
    void Visit(V& v) {
        v("Damage", Damage);
        v("DamageCooldown", DamageCooldown);
        v("Collecters", Collecters);
        v("CurrentDamageCooldown", CurrentDamageCooldown);
    }
};

/// Marker on a damage zone's trigger collider.
class DamageZoneTrigger : public engine::Component {};

}  // namespace game
