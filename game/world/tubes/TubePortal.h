#pragma once
/// One end of a pair of linked tubes in a hide-and-seek room: looking at it from close by carries a
/// survivor player on a two-phase camera ride, along this tube and then along the linked one, to
/// the linked tube's exit point.
#include "engine/core/Routine.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ecs/AEcsComponent.h"

namespace game {

/// Tag on a player's entity during a ride.
struct InTubePortal {};

class TubePortal : public AEcsComponent {
public:
    float moveTime = 2.0f;  ///< seconds of each of the two phases
    engine::ObjRef<TubePortal> linkedTube;
    /// Where a ride that ends in this tube puts the player.
    engine::ObjRef<engine::Transform> exitPoint;
    engine::ObjRef<engine::GameObject> inGO;   ///< shown while no ride leaves through this tube
    engine::ObjRef<engine::VirtualCamera> inVC;
    engine::ObjRef<engine::VirtualCamera> inTargetVC;
    engine::ObjRef<engine::GameObject> outGO;  ///< shown while a ride leaves through this tube
    engine::ObjRef<engine::VirtualCamera> outVC;
    engine::ObjRef<engine::VirtualCamera> outTargetVC;

    void Start() override;
    void InitEcs(engine::EcsWorld& world, int entity) override {
        AddRefComponent<TubePortal>(world, entity);
    }
    /// Starts the ride of the player's entity on this tube; a tube without a linked tube or an
    /// exit point logs one error and starts nothing.
    void Portal(engine::EcsWorld& world, int player);

    template <class V>
    void Visit(V& v) {
        v("moveTime", moveTime);
        v("linkedTube", linkedTube);
        v("exitPoint", exitPoint);
        v("inGO", inGO);
        v("inVC", inVC);
        v("inTargetVC", inTargetVC);
        v("outGO", outGO);
        v("outVC", outVC);
        v("outTargetVC", outTargetVC);
    }

private:
    bool _reportedBadLinks = false;
    engine::Routine Ride(engine::EcsPackedEntityWithWorld player);
};

}  // namespace game
