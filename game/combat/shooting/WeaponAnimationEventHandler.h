#pragma once
/// Receivers of a weapon animation's "Attack" event: the one on the weapon's root, and a relay for
/// an animator on a child object.
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/ecs/AEcsComponent.h"

#include <string_view>

namespace game {

/// On a weapon template's root: remembers that the attack animation reached its hit moment until
/// the animation-event system turns it into an entity event.
class WeaponAnimationEventHandler : public AEcsComponent, public engine::IAnimationEventReceiver {
public:
    bool WasAttackEvent = false;

    void Attack() { WasAttackEvent = true; }
    bool OnAnimationEvent(std::string_view name) override;

    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<WeaponAnimationEventHandler>(world, entity);
    }

    template <class V>
    void Visit(V& v) {
        v("WasAttackEvent", WasAttackEvent);
    }
};

/// Beside an animator on a child object of the weapon: passes its "Attack" event to the handler.
class WeaponAnimationEventHandlerHelper : public engine::Component, public engine::IAnimationEventReceiver {
public:
    engine::ObjRef<WeaponAnimationEventHandler> _handler;

    void Attack() {
        if (WeaponAnimationEventHandler* handler = _handler.Get()) handler->Attack();
    }
    bool OnAnimationEvent(std::string_view name) override;

    template <class V>
    void Visit(V& v) {
        v("_handler", _handler);
    }
};

}  // namespace game
