/*
 * Drives the placing tools and keeps picked-up units hanging in the air. One system hands the
 * frame's player input to each tool; the other compares units with and without the IsPickUp tag
 * and sets their bodies to match. They meet only through that tag, so the tool system has to run
 * first for a lift or drop to show in the same frame.
 */
#include "game/world/placing/ObjectPlaceSystems.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/characters/input/PlayerInputData.h"
#include "game/characters/units/ControlledByAIBrain.h"
#include "game/characters/units/Unit.h"
#include "game/frame/ecs/SystemRegistry.h"
#include "game/frame/entry/SharedData.h"
#include "game/world/placing/ObjectPlacerComponent.h"
#include "game/world/placing/PlacingComponents.h"
#include "game/world/placing/PlayerObjectPlaceHelper.h"

namespace game {
namespace {

// The unit's body: on its root object, else the first one below it.
engine::Rigidbody* BodyOf(const Unit& unit) {
    const engine::Transform* transform = unit.Transform.Get();
    if (!transform) return nullptr;
    const engine::GameObject* object = transform->GetGameObject();
    // A body on the root wins over those below it, so a unit with bodies on its limbs is steered
    // by its main one.
    if (auto* body = object->GetComponent<engine::Rigidbody>()) return body;
    return object->GetComponentInChildren<engine::Rigidbody>(true);
}

// Setters only on a change: every write wakes the body.
void SetFloating(engine::Rigidbody& body, bool floating) {
    using engine::RigidbodyConstraints;
    // Equal values mean the body is in the wrong state: floating true with gravity true switches
    // gravity off, while floating true with gravity false writes nothing.
    if (body.UseGravity() == floating) body.SetUseGravity(!floating);
    const RigidbodyConstraints constraints = body.Constraints();
    const bool frozen = engine::HasAny(constraints, RigidbodyConstraints::FreezePositionY);
    // Only the height bit is added here and removed below, so other constraints, such as frozen
    // rotations, survive both changes.
    if (floating && !frozen) body.SetConstraints(constraints | RigidbodyConstraints::FreezePositionY);
    if (!floating && frozen) body.SetConstraints(constraints & ~RigidbodyConstraints::FreezePositionY);
}

}  // namespace

void ObjectPlaceSystem::Init(engine::EcsSystems& systems) {
    _bus = RequireSharedWithBus(systems, "ObjectPlaceSystem").EventsBus.get();
    _world = &systems.GetWorld();
    _tools = &_world->Filter<RefComponent<PlayerObjectPlaceHelper>>().End();
    _toolPool = &_world->GetPool<RefComponent<PlayerObjectPlaceHelper>>();
}

void ObjectPlaceSystem::Run(engine::EcsSystems&) {
    // A copy: the tool's step may add request entities while it reads the input.
    const PlayerInputData* found = _bus->TryGetEventBodySingleton<PlayerInputData>();
    // Without an input event the tools still get their step, with default input.
    const PlayerInputData input = found ? *found : PlayerInputData{};
    for (int entity : *_tools)
        if (PlayerObjectPlaceHelper* tool = _toolPool->Get(entity).Value.Get()) tool->Run(input, *_world);
}

void UnitObjectPlaceSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    // The two filters differ only in IsPickUp, so a unit matching the rest is in exactly one of
    // them and never gets both settings in a frame.
    _carried = &world.Filter<Unit>()
                    .Inc<ControlledByAIBrain>()
                    .Inc<RefComponent<ObjectPlacerComponent>>()
                    .Inc<IsPickUp>()
                    .End();
    _free = &world.Filter<Unit>()
                 .Inc<ControlledByAIBrain>()
                 .Inc<RefComponent<ObjectPlacerComponent>>()
                 .Exc<IsPickUp>()
                 .End();
    _units = &world.GetPool<Unit>();
}

void UnitObjectPlaceSystem::Run(engine::EcsSystems&) {
    for (int entity : *_carried)
        if (engine::Rigidbody* body = BodyOf(_units->Get(entity))) SetFloating(*body, true);
    for (int entity : *_free)
        if (engine::Rigidbody* body = BodyOf(_units->Get(entity))) SetFloating(*body, false);
}

void RegisterPlacingSystems() {
    // The strings must match the pipeline's row names letter for letter.
    SystemRegistry::Register<ObjectPlaceSystem>("ObjectPlaceSystem");
    SystemRegistry::Register<UnitObjectPlaceSystem>("UnitObjectPlaceSystem");
}

}  // namespace game
