#pragma once
/// Destroy zones: an object whose collector is told that it entered or left a trigger tagged
/// "AutoDestroyZone" is marked GameObjectDestroy, unless it carries IgnoreDestroyZone. The zone's
/// collider must belong to a registered collector, or no event is raised.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/collisions/CollisionMarkers.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/frame/entry/ISystemsOrderCheck.h"

namespace game {

class DestroyZoneSystem final : public engine::IEcsInitSystem,
                                public engine::IEcsRunSystem,
                                public ISystemsOrderCheck {
public:
    static constexpr const char* ZoneTag = "AutoDestroyZone";

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;
    std::vector<std::type_index> InputTypes() const override { return {}; }
    std::vector<std::type_index> OutputTypes() const override { return TypesOf<GameObjectDestroy>(); }

private:
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<IgnoreDestroyZone>>* _ignoreDestroyZone = nullptr;
    engine::EcsPool<GameObjectDestroy>* _destroys = nullptr;
};

}  // namespace game
