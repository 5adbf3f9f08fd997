/*
 * Runs a tube ride as a coroutine. Portal checks the links and starts Ride, which tags the
 * player's entity, moves this tube's cameras over the first half of the path and the linked tube's
 * cameras over the second half, then places the player at the linked exit point. A RideRestore in
 * the coroutine's frame undoes tags, priorities and visibility if the ride ends early. The linked
 * tube and the player are looked up again after each wait, since either may be gone by then.
 */
#include "game/world/tubes/TubePortal.h"

#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "game/characters/camera/FPSCameraHolder.h"
#include "game/characters/player/Player.h"
#include "game/characters/units/BattleModeComponents.h"
#include "game/combat/vehicles/VehicleComponents.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/utils/Helper.h"

#include <algorithm>

namespace game {

namespace {

// A reference that yields no camera is skipped, so callers need no check of their own.
void SetPriority(const engine::ObjRef<engine::VirtualCamera>& camera, int priority) {
    if (engine::VirtualCamera* c = camera.Get()) c->Priority = priority;
}

// Puts the camera at a path position after a jump: it forgets where it was, so the brain cuts.
void Jump(const engine::ObjRef<engine::VirtualCamera>& camera, float position) {
    if (engine::VirtualCamera* c = camera.Get()) {
        c->PathPosition = position;
        c->ForgetPreviousState();
    }
}

// Unlike Jump, this keeps the camera's previous state, so the motion stays continuous between
// steps.
void Move(const engine::ObjRef<engine::VirtualCamera>& camera, float position) {
    if (engine::VirtualCamera* c = camera.Get()) c->PathPosition = position;
}

void RemoveRideTags(const engine::EcsPackedEntityWithWorld& player) {
    // Must come before the lock below, whose result is dereferenced untested.
    if (!EcsFactory::IsValid(player)) return;
    engine::EcsWorld& world = *player.World.lock();
    // The entity outlives its last tag only because the player has other components.
    world.GetPool<DisableTarget>().Del(player.Id);
    world.GetPool<PlayerInVehicle>().Del(player.Id);
    // Once this tag is gone, the filter of TubePortalSystem can match the player again.
    world.GetPool<InTubePortal>().Del(player.Id);
}

// Lives in the ride's frame: when the ride stops early (its player gone, its tube or scene
// ending) it puts back whatever still exists; the end step disarms it.
class RideRestore {
public:
    // Copies the references out of both tubes, so the restore does not depend on either tube still
    // existing.
    RideRestore(const TubePortal& entry, const TubePortal* linked, engine::EcsPackedEntityWithWorld player)
        : _entryInVC(entry.inVC), _linkedOutVC(linked ? linked->outVC : nullptr),
          _linkedInGO(linked ? linked->inGO : nullptr), _linkedOutGO(linked ? linked->outGO : nullptr),
          _player(std::move(player)) {}
    ~RideRestore() { RestoreNow(); }
    /// Puts back what still exists, once.
    void RestoreNow() {
        if (!_armed) return;
        // Cleared first, so the destructor does nothing after an explicit call.
        _armed = false;
        SetPriority(_entryInVC, 0);
        SetPriority(_linkedOutVC, 0);
        Helper::SafeSetActive(_linkedInGO.Get(), true);
        Helper::SafeSetActive(_linkedOutGO.Get(), false);
        RemoveRideTags(_player);
    }
    RideRestore(const RideRestore&) = delete;
    RideRestore& operator=(const RideRestore&) = delete;
    void Disarm() { _armed = false; }

private:
    engine::ObjRef<engine::VirtualCamera> _entryInVC;
    engine::ObjRef<engine::VirtualCamera> _linkedOutVC;
    engine::ObjRef<engine::GameObject> _linkedInGO;
    engine::ObjRef<engine::GameObject> _linkedOutGO;
    engine::EcsPackedEntityWithWorld _player;
    bool _armed = true;
};

}  // namespace

void TubePortal::Start() {
    Helper::SafeSetActive(inGO.Get(), true);
    Helper::SafeSetActive(outGO.Get(), false);
}

void TubePortal::Portal(engine::EcsWorld& world, int player) {
    const TubePortal* linked = linkedTube.Get();
    // Both exit points are required, although this ride lands only at the linked one.
    if (!linked || !exitPoint || !linked->exitPoint) {
        // The system calls Portal on each run while the ray stays on the tube, so without this
        // flag the error would repeat each time.
        if (!_reportedBadLinks)
            engine::Log::Error("TubePortal on {}: {}; no ride starts", GetGameObject()->Name(),
                               !linked ? "linkedTube is missing"
                                       : (!exitPoint ? "exitPoint is missing" : "the linked tube has no exitPoint"));
        _reportedBadLinks = true;
        return;
    }
    StartRoutine(Ride(world.PackEntityWithWorld(player)));
}

engine::Routine TubePortal::Ride(engine::EcsPackedEntityWithWorld player) {
    // Declared before the first change, so an early exit undoes whatever was done up to then.
    RideRestore restore(*this, linkedTube.Get(), player);
    {
        // The scope drops the world reference before the first wait; it is fetched anew after the
        // last one.
        engine::EcsWorld& world = *player.World.lock();
        world.GetPool<PlayerInVehicle>().Add(player.Id);
        world.GetPool<DisableTarget>().Add(player.Id);
        world.GetPool<InTubePortal>().Add(player.Id);
    }
    SetPriority(inVC, 100);
    Jump(inVC, 0.0f);
    Jump(inTargetVC, 0.01f);
    bool playerGone = false;
    // A player gone mid-ride ends it at once: the views come back and nothing touches the entity.
    auto gone = [&] {
        if (!playerGone && !EcsFactory::IsValid(player)) {
            playerGone = true;
            restore.RestoreNow();
        }
        return playerGone;
    };
    co_await engine::StartRoutine(Helper::Crt(moveTime, [&](float share) {
        // Returning here only skips the step; the coroutine itself ends at the check after the
        // wait.
        if (gone()) return;
        const float f = std::clamp(share, 0.0f, 1.0f);
        // At share 0.5 the camera stands at 0.25 and its target at 0.26. The phase ends at 0.5,
        // where the linked tube's camera takes over.
        Move(inVC, 0.5f * f);
        Move(inTargetVC, 0.5f * f + 0.01f);
    }));
    if (gone()) co_return;

    SetPriority(inVC, 0);
    TubePortal* linked = linkedTube.Get();
    // The restore is still armed here, so its destructor removes the tags.
    if (!linked) co_return;
    SetPriority(linked->outVC, 100);
    Helper::SafeSetActive(linked->inGO.Get(), false);
    Helper::SafeSetActive(linked->outGO.Get(), true);
    Jump(linked->outVC, 0.5f);
    Jump(linked->outTargetVC, 0.51f);
    // Copied because the linked tube may be destroyed during the wait, and the callback must not
    // read through its pointer.
    const engine::ObjRef<engine::VirtualCamera> outVCRef = linked->outVC;
    const engine::ObjRef<engine::VirtualCamera> outTargetRef = linked->outTargetVC;
    co_await engine::StartRoutine(Helper::Crt(moveTime, [&](float share) {
        if (gone()) return;
        const float f = std::clamp(share, 0.0f, 1.0f);
        Move(outVCRef, 0.5f + 0.5f * f);
        Move(outTargetRef, 0.5f + 0.5f * f + 0.01f);
    }));
    // Fetched again, as the pointer from before the wait may dangle.
    linked = linkedTube.Get();
    if (gone() || !linked) co_return;

    engine::EcsWorld& world = *player.World.lock();
    // Without a body or an exit the move is skipped, yet the steps below still end the ride.
    if (world.GetPool<RefComponent<Player>>().Has(player.Id)) {
        if (Player* body = world.GetPool<RefComponent<Player>>().Get(player.Id).Value.Get()) {
            if (const engine::Transform* exit = linked->exitPoint.Get()) {
                body->Transform()->SetPositionAndRotation(exit->Position(), exit->Rotation());
                if (engine::Rigidbody* rigidbody = body->_rigidbody.Get()) rigidbody->SetPosition(exit->Position());
            }
            if (FPSCameraHolder* holder = body->GetComponent<FPSCameraHolder>())
                holder->SetTargetRotation(engine::Quat::ToEuler(body->Transform()->Rotation()));
        }
    }
    RemoveRideTags(player);
    SetPriority(linked->outVC, 0);
    Helper::SafeSetActive(linked->inGO.Get(), true);
    Helper::SafeSetActive(linked->outGO.Get(), false);
    // Disarmed only after the steps above have put everything back.
    restore.Disarm();
}

}  // namespace game
