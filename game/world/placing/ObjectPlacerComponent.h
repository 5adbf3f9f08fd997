#pragma once
/// On a unit that the placing tool can carry: its entity carries IsPickUp exactly while it is
/// lifted (and the component is registered), which makes the unit float.
#include "game/frame/ecs/AEcsComponent.h"
#include "game/world/placing/IObjectPlacer.h"

namespace game {

class ObjectPlacerComponent : public AEcsComponent, public IObjectPlacer {
public:
    bool _isPickUp = false;

    void InitEcs(engine::EcsWorld& world, int entity) override;
    void OnPickup() override;
    void OnPlace() override;

    template <class V>
    void Visit(V& v) {
        v("_isPickUp", _isPickUp);
    }

private:
    /// Adds IsPickUp when the flag is set and removes it when clear; nothing while unregistered.
    void SyncTag();
    void SyncTag(engine::EcsWorld& world, int entity);
};

/// Keeps its own object at the position of the character it follows, each frame the reference
/// resolves.
class ObjectPlacerController : public engine::Component {
public:
    engine::ObjRef<engine::Transform> character;

    void Update() override;

    template <class V>
    void Visit(V& v) {
        v("character", character);
    }
};

}  // namespace game
