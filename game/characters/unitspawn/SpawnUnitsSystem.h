#pragma once
/// Instantiates the unit templates asked for by SpawnUnitData, and turns each unit's build request into a
/// full unit: its entity with Unit, ControlledByAIBrain (and AIBrainRequireBattle for units that fight only
/// in battle), its UnitInfo and its brain. The brain is started later in the frame by the brain system.
#include "engine/ecs/Ecs.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/characters/unitspawn/UnitSpawnComponents.h"

namespace game {

class UnitObject;

class SpawnUnitsSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Build(UnitObject& unitObject);

    std::shared_ptr<engine::EcsWorld> _world;
    engine::EcsFilter* _requests = nullptr;
    engine::EcsPool<SpawnUnitObjectData>* _requestPool = nullptr;
    engine::EcsFilter* _instantiations = nullptr;
    engine::EcsPool<SpawnUnitData>* _instantiationPool = nullptr;
    engine::EcsPool<Unit>* _units = nullptr;
    engine::EcsPool<ControlledByAIBrain>* _brains = nullptr;
};

}  // namespace game
