#pragma once
/// Runs the meat grinders: captures free bodies from the grinder side's trigger entries, pulls and
/// shrinks them towards the attraction point, destroys them there without a ragdoll, plays each
/// end effect after its delay, and shows the working state on the animator and particles.
#include "engine/ecs/Ecs.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/collisions/CollisionEvents.h"
#include "game/characters/damage/DieWithoutTags.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hazards/MeatGrinder.h"
#include "game/world/placing/PlacingComponents.h"

#include <utility>
#include <vector>

namespace game {

class MeatGrinderSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    static constexpr float MinScale = 0.1f;

    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    void Capture(const PhysicTriggerData& data);
    void Attract(MeatGrinder& grinder, float dt);
    void PlayWaitEffects(MeatGrinder& grinder, int grinderEntity, float dt);
    static void ShowProcess(MeatGrinder& grinder);

    engine::EcsWorld* _world = nullptr;
    engine::EcsFilter* _triggers = nullptr;
    engine::EcsFilter* _grinders = nullptr;
    engine::EcsPool<PhysicTriggerData>* _triggerData = nullptr;
    engine::EcsPool<RefComponent<MeatGrinder>>* _grinderRefs = nullptr;
    engine::EcsPool<InMeatGrinder>* _inGrinder = nullptr;
    engine::EcsPool<IsBusy>* _busy = nullptr;
    engine::EcsPool<RefComponent<CollisionCollector>>* _collectors = nullptr;
    std::vector<std::pair<int, engine::Rigidbody*>> _attracted;  // this grinder's bodies moved this frame
};

}  // namespace game
