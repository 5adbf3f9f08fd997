/*
 * Keeps the filter and pools from which Run works out each outline, using two tags on the object's
 * own entity. They start as null, so Init has to come before the first Run.
 */
#pragma once
/// Outlines the survivor player's unfinished goal objects and no other interaction object.
#include "engine/ecs/Ecs.h"
#include "game/frame/ecs/EcsComponents.h"
#include "game/world/hideandseek/HideAndSeekTags.h"
#include "game/world/interaction/InteractionComponents.h"
#include "game/world/interaction/InteractionObject.h"

namespace game {

class InteractionObjectOutlinesSystem final : public engine::IEcsInitSystem, public engine::IEcsRunSystem {
public:
    void Init(engine::EcsSystems& systems) override;
    void Run(engine::EcsSystems& systems) override;

private:
    engine::EcsFilter* _objects = nullptr;
    engine::EcsPool<RefComponent<InteractionObject>>* _refs = nullptr;
    // Goal and finish tags are tested for presence only; this system adds and removes neither.
    engine::EcsPool<PlayerInteractionObject>* _goals = nullptr;
    engine::EcsPool<FinishInteractionObject>* _finished = nullptr;
};

}  // namespace game
