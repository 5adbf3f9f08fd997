/*
 * Decides whether a body swims by casting a vertical ray through the water layer and comparing the
 * surface it finds with the body's water pivot. CheckWater runs the downward probe for normal
 * water first and the upward one for inverse water only if the first finds no swimming; both share
 * the hit buffer and write WaterLevel. The physics callbacks work beside this: each fixed step
 * records the displacement that later sets the depth of a dip, and trigger contacts only report
 * water volumes that cannot raise events.
 */
#include "game/characters/swimming/SwimComponent.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/movement/CharacterMovementSensor.h"
#include "game/characters/swimming/SwimmingComponents.h"
#include "game/frame/utils/Helper.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// The same band as the player's water sensor: a pivot this far outside a volume is still in it.
constexpr float kInsideTolerance = CharacterMovementSensor::WaterInsideTolerance;

bool IsInverseWater(const engine::Collider& collider) {
    return collider.GetGameObject()->GetComponent<InverseWaterTag>() != nullptr;
}

// Water volumes already told to lack a collector: one line per volume, however many bodies touch it.
std::vector<engine::ObjRef<engine::GameObject>>& WatersToldWithoutCollector() {
    static std::vector<engine::ObjRef<engine::GameObject>> told;
    return told;
}

}  // namespace

engine::Rigidbody* SwimComponent::RB() {
    if (!_bodyLookedFor) {
        // Set before the lookup, so a failed search is neither repeated nor logged again; a body
        // added to the object later is not picked up.
        _bodyLookedFor = true;
        _rigidbody = GetComponent<engine::Rigidbody>();
        if (!_rigidbody)
            engine::Log::Error("SwimComponent on {}: no Rigidbody on its object; it does not swim", Name());
    }
    return _rigidbody.Get();
}

void SwimComponent::Awake() {
    RB();
}

void SwimComponent::Start() {
    // Without this the first fixed step would measure from the origin: an object starting at
    // height 30 would seem to have moved 30 units in one step.
    _lastPosition = GetTransform()->Position();
}

void SwimComponent::FixedUpdate() {
    const glm::vec3 position = GetTransform()->Position();
    DeltaPosition = position - _lastPosition;
    _lastPosition = position;
}

void SwimComponent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->IsTrigger()) return;
    engine::GameObject* volume = other->GetGameObject();
    if (volume->Layer() != PhysicsLayers::Current().NameToLayer("Water")) return;
    // A collector on the volume or on one of its parents is enough for the volume to count as set
    // up.
    if (Helper::GetComponentInParentRecursive<CollisionCollector>(volume)) return;
    auto& told = WatersToldWithoutCollector();
    // Drops references to destroyed volumes first, so the list does not keep growing with dead
    // entries.
    std::erase_if(told, [](const engine::ObjRef<engine::GameObject>& water) { return !water; });
    const engine::ObjRef<engine::GameObject> water(volume);
    if (std::find(told.begin(), told.end(), water) != told.end()) return;
    told.push_back(water);
    engine::Log::Error("Water volume {} has no CollisionCollector: nothing swims in it (first touched by {})",
                       volume->Name(), Name());
}

void SwimComponent::CheckWater(SwimStatus previous) {
    const glm::vec3 pivot = WaterPivotPoint();
    InverseWater = false;
    _status = NormalProbe(pivot, previous);
    if (_status == SwimStatus::Swim) return;
    // The inverse probe decides once it finds inverse water around the pivot; with none there, a
    // body just above a normal surface stays entering rather than being taken out of the water.
    const SwimStatus inverse = InverseProbe(pivot, previous);
    if (inverse == SwimStatus::None) return;
    InverseWater = true;
    _status = inverse;
}

// Returns None unless the pivot lies in a normal volume that the ray hit, Enter above the surface
// and Swim at or below it.
SwimComponent::SwimStatus SwimComponent::NormalProbe(glm::vec3 pivot, SwimStatus previous) {
    const glm::vec3 origin = pivot + glm::vec3(0.0f, _upSearchLenght, 0.0f);
    // The ray ends at the height of the object's own position: with the pivot 1.5 above it and a
    // search length of 100, it is 101.5 long.
    const float length = pivot.y - GetTransform()->Position().y + _upSearchLenght;
    // Water volumes are triggers, so the probe must see triggers.
    const int count =
        engine::Physics::RaycastNonAlloc(origin, glm::vec3(0.0f, -1.0f, 0.0f), _hits, length,
                                         _waterLayerMask.value, engine::QueryTriggerInteraction::Collide);
    bool inside = false, found = false;
    glm::vec3 level{0.0f};
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = _hits[static_cast<size_t>(i)];
        const engine::Collider* collider = hit.GetCollider();
        if (!collider || IsInverseWater(*collider)) continue;
        if (collider->Contains(pivot, kInsideTolerance)) inside = true;
        // Keeps the highest hit of the normal volumes, so with stacked volumes whose tops are at 4
        // and 6 the surface is 6, whatever order the hits come in.
        if (!found || hit.Point.y >= level.y) level = hit.Point;
        found = true;
    }
    if (!inside) return SwimStatus::None;
    WaterLevel = level;
    // The tolerance applies only to a body that was already swimming, so one bobbing slightly
    // above the surface does not flip between states, while a newcomer must reach the surface
    // itself.
    const bool swims =
        pivot.y <= level.y || (previous == SwimStatus::Swim && pivot.y - level.y <= kInsideTolerance);
    return swims ? SwimStatus::Swim : SwimStatus::Enter;
}

// Mirror of NormalProbe: the ray goes up from below, the lowest hit is the surface, and the body
// swims at or above it. With the lowest face at 5, a pivot at 5.2 inside the volume swims, and one
// at 4.9 does so only if it swam before and 0.1 is within the tolerance.
SwimComponent::SwimStatus SwimComponent::InverseProbe(glm::vec3 pivot, SwimStatus previous) {
    const glm::vec3 origin = pivot - glm::vec3(0.0f, _upSearchLenght, 0.0f);
    const int count =
        engine::Physics::RaycastNonAlloc(origin, glm::vec3(0.0f, 1.0f, 0.0f), _hits, _upSearchLenght + 0.5f,
                                         _waterLayerMask.value, engine::QueryTriggerInteraction::Collide);
    bool inside = false, found = false;
    glm::vec3 level{0.0f};
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = _hits[static_cast<size_t>(i)];
        const engine::Collider* collider = hit.GetCollider();
        if (!collider || !IsInverseWater(*collider)) continue;
        if (collider->Contains(pivot, kInsideTolerance)) inside = true;
        if (!found || hit.Point.y <= level.y) level = hit.Point;
        found = true;
    }
    // Leaves before WaterLevel is written, so the level found by the normal probe survives when
    // there is no inverse water here.
    if (!inside) return SwimStatus::None;
    WaterLevel = level;
    const bool swims =
        pivot.y >= level.y || (previous == SwimStatus::Swim && level.y - pivot.y <= kInsideTolerance);
    return swims ? SwimStatus::Swim : SwimStatus::Enter;
}

}  // namespace game
