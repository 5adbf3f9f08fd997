#pragma once
/// The placing tool's systems: one step of every player's tool per frame, and carried units
/// floating (gravity off, height frozen) exactly while they are picked up.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"

namespace game {

class ObjectPlacerComponent;
class PlayerObjectPlaceHelper;
struct Unit;

class ObjectPlaceSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsEventBus* _bus = nullptr;
    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _tools = nullptr;
    engine::EcsPool<RefComponent<PlayerObjectPlaceHelper>>* _toolPool = nullptr;
};

class UnitObjectPlaceSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _carried = nullptr;
    engine::EcsFilter* _free = nullptr;
    engine::EcsPool<Unit>* _units = nullptr;
};

void RegisterPlacingSystems();

}  // namespace game
