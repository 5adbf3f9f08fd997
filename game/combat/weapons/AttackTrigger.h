#pragma once
/// A character's named melee hit boxes.
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One named hit box.
class AttackTrigger : public engine::Component {
public:
    /// Content key "Id" (the member name would hide the object's own Id()).
    std::string TriggerId;
    engine::ObjRef<engine::BoxCollider> BoxCollider;

    template <class V>
    void Visit(V& v) {
        v("Id", TriggerId);
        v("BoxCollider", BoxCollider);
    }
};

/// The hit boxes of one character, with the one used when a weapon names none of them.
class AttackTriggers : public engine::Component {
public:
    engine::ObjRef<AttackTrigger> _defaultTrigger;
    std::vector<engine::ObjRef<AttackTrigger>> _triggers;

    /// The first trigger whose Id is `id`, else the default one (which may be none).
    AttackTrigger* GetAttackTrigger(std::string_view id) const;

    template <class V>
    void Visit(V& v) {
        v("_defaultTrigger", _defaultTrigger);
        v("_triggers", _triggers);
    }
};

}  // namespace game
