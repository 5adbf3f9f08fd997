#pragma once
/// Entity records of the harpoon and its hook.
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/physics/FixedJoint.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/scene/ObjRef.h"

#include <cstdint>

namespace game {

/// Where a harpoon's hook is.
enum class HarpoonState : int32_t {
    None = 0,   ///< no hook exists
    Ready = 1,  ///< the hook is on the gun
    Shoot = 2,  ///< the hook is out: flying or reeling back
};
ENGINE_ENUM_NAMES(HarpoonState,
                  {{HarpoonState::None, "None"}, {HarpoonState::Ready, "Ready"}, {HarpoonState::Shoot, "Shoot"}});

/// On the harpoon's entity: shoot now.
struct HarpoonShoot {};

/// On the hook's entity: reeling back to the gun.
struct HarpoonProjectileMoveBack {};

/// On the hook's entity while it holds a body.
struct HarpoonConnector {
    engine::EcsPackedEntityWithWorld PackedEntity;  ///< the hooked body's entity
    engine::ObjRef<engine::FixedJoint> FixedJoint;  ///< on the hook's object

    template <class V>
    void Visit(V& v) {
        v("PackedEntity", PackedEntity);
        v("FixedJoint", FixedJoint);
    }
};

}  // namespace game
