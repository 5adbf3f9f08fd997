#pragma once
/// The player character's root component and the tags that mark the player's entity.
#include "engine/anim/Animator.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/units/UnitAnimationEventHandler.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

class PlayerConfig;

/// On the root of the player's template; registration adds RefComponent<Player>, which marks the
/// player's entity for every part that looks for the player.
class Player : public AEcsComponent {
public:
    engine::ObjRef<engine::CapsuleCollider> _capsuleCollider;
    engine::ObjRef<engine::Rigidbody> _rigidbody;
    engine::ObjRef<engine::Animator> _animator;
    /// The character's animation event handler; its "Attack" notice sets WasAttackEvent.
    engine::ObjRef<UnitAnimationEventHandler> _animationEventHandler;
    /// The player's own body mesh: hidden in first person, shown while driving.
    engine::ObjRef<engine::Renderer> _meshRenderer;

    /// Set by the factory; configuration assets live for the whole process.
    const ::game::PlayerConfig* PlayerConfig = nullptr;
    bool WasAttackEvent = false;

    engine::Animator* Animator() const { return _animator.Get(); }
    engine::Transform* Transform() const { return GetTransform(); }

    void InitEcs(engine::EcsWorld& world, int entity) override { AddRefComponent<Player>(world, entity); }
    /// Listens to the handler's OnAttack while enabled.
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Visit(V& v) {
        v("_capsuleCollider", _capsuleCollider);
        v("_rigidbody", _rigidbody);
        v("_animator", _animator);
        v("_animationEventHandler", _animationEventHandler);
        v("_meshRenderer", _meshRenderer);
    }

private:
    engine::ObjRef<UnitAnimationEventHandler> _listenedHandler;
    engine::ListenerList<>::Token _attackToken = 0;
};

/// Empty tag: this entity is the player. Only the player factory adds it.
struct ControlledByPlayer {};

}  // namespace game
