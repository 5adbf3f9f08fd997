#pragma once
/// A unit's looks: its animator, the trigger holder the behaviours animate it through, and the
/// handler of its attack clips' animation events.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "game/frame/conditions/AnimatorHolder.h"

#include <memory>

namespace game {

class UnitAnimationEventHandler;

class UnitView : public engine::Component {
public:
    engine::ObjRef<engine::Animator> _animator;

    /// Gives the animator to the trigger holder.
    void Init();
    engine::Transform* Transform() const { return GetTransform(); }
    /// Shared with the unit's information, so it stays usable whatever happens to the view.
    std::shared_ptr<IAnimatorHolder> AnimatorHolder() const { return _triggerAnimatorHolder; }
    /// The handler on the animator's object, added there when missing; none without an animator.
    UnitAnimationEventHandler* AnimationEventHandler();

    template <class V>
    void Visit(V& v) {
        v("_animator", _animator);
    }

private:
    std::shared_ptr<TriggerAnimatorHolder> _triggerAnimatorHolder = std::make_shared<TriggerAnimatorHolder>();
    engine::ObjRef<UnitAnimationEventHandler> _animationEventHandler;
};

}  // namespace game
