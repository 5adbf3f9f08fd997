/*
 * Turns the lift and drop calls into an IsPickUp tag on the entity, with _isPickUp as the lasting
 * record, and separately makes one object follow another's position.
 */
#include "game/world/placing/ObjectPlacerComponent.h"

#include "game/world/placing/PlacingComponents.h"

namespace game {

void ObjectPlacerComponent::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<ObjectPlacerComponent>(world, entity);
    // A flag set before registration had no entity to tag, so the tag catches up here.
    SyncTag(world, entity);
}

void ObjectPlacerComponent::OnPickup() {
    _isPickUp = true;
    SyncTag();
}

void ObjectPlacerComponent::OnPlace() {
    _isPickUp = false;
    SyncTag();
}

void ObjectPlacerComponent::SyncTag() {
    std::shared_ptr<engine::EcsWorld> world;
    int entity = -1;
    if (IsEcsInited && PackedEcsEntity().Unpack(world, entity)) SyncTag(*world, entity);
}

void ObjectPlacerComponent::SyncTag(engine::EcsWorld& world, int entity) {
    auto& tags = world.GetPool<IsPickUp>();
    // The Has checks make repeated calls harmless.
    if (_isPickUp && !tags.Has(entity)) tags.Add(entity);
    if (!_isPickUp && tags.Has(entity)) tags.Del(entity);
}

void ObjectPlacerController::Update() {
    if (const engine::Transform* target = character.Get()) GetTransform()->SetPosition(target->Position());
}

}  // namespace game
