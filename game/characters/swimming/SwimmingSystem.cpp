/*
 * Turns water trigger events into a list of volumes per swimmer, then sets the velocity of each
 * listed body once per run. A body is first probed for the surface, then told to enter or leave
 * the swim if its state changed, and only while swimming is its velocity rebuilt from friction,
 * dip, bob and a pull to the surface. The InWater component links the two halves: it exists while
 * the list has volumes, and removing it forces a last update that ends the swim. Init must run
 * before Run, which uses the filters and pools stored there.
 */
#include "game/characters/swimming/SwimmingSystem.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/characters/collisions/CollisionCollector.h"
#include "game/characters/swimming/ISwimListener.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <algorithm>

namespace game {

using Status = SwimComponent::SwimStatus;

void SwimmingSystem::Init(engine::EcsSystems& systems) {
    engine::EcsWorld& world = systems.GetWorld();
    _waterFriction = AssetsManager::Settings().WaterFriction;
    _waterLayer = PhysicsLayers::Current().NameToLayer("Water");
    _triggers = &world.Filter<PhysicTriggerData>().End();
    _swimmers = &world.Filter<RefComponent<SwimComponent>>().Inc<InWater>().End();
    _triggerData = &world.GetPool<PhysicTriggerData>();
    _swimComponents = &world.GetPool<RefComponent<SwimComponent>>();
    _inWater = &world.GetPool<InWater>();
}

void SwimmingSystem::Run(engine::EcsSystems&) {
    // Contacts are read before the swimmers are visited, so a volume entered or left in this run
    // already counts below.
    ReadWaterContacts();
    const float dt = engine::Time::DeltaTime();
    for (int entity : *_swimmers) {
        InWater& inWater = _inWater->Get(entity);
        auto& waters = inWater.Waters;
        // Drops volumes destroyed while the body was inside; walking backwards keeps the indices
        // still to be visited valid after an erase.
        for (size_t i = waters.size(); i-- > 0;)
            if (!waters[i]) waters.erase(waters.begin() + static_cast<std::ptrdiff_t>(i));
        const bool left = waters.empty();
        // The list lives in the component removed here, so it must not be read after this; the
        // answer was taken beforehand. Removal also comes before the checks below, so it happens
        // even when the swimmer or its body is gone.
        if (left) _inWater->Del(entity);
        SwimComponent* swimmer = _swimComponents->Get(entity).Value.Get();
        if (!swimmer) continue;
        engine::Rigidbody* body = swimmer->RB();
        if (!body) continue;
        // A switched-off swimmer is left alone, but still hears that it left the last water.
        if (!left && !swimmer->IsActiveAndEnabled()) continue;
        // With volumes left the probe decides, since a body may be inside one but still above its
        // surface; with none left, false ends the swim whatever the probe finds.
        UpdateSwimmer(*swimmer, *body, left ? std::optional<bool>(false) : std::nullopt, _waterFriction, dt);
    }
}

void SwimmingSystem::ReadWaterContacts() {
    for (int event : *_triggers) {
        const PhysicTriggerData& data = _triggerData->Get(event);
        // A swimmer's own trigger volumes (enter zones, attack triggers) do not make it wet.
        const engine::Collider* touching = data.triggerCollider.Get();
        if (!touching || touching->IsTrigger()) continue;
        CollisionCollector* water = data.first.Get();
        CollisionCollector* other = data.other.Get();
        if (!water || !other || !data.otherEntity.IsValid()) continue;
        if (other->RB()->IsKinematic()) continue;
        // Only the first collector of the event is taken as the water; the other one is the
        // candidate swimmer.
        if (water->GetGameObject()->Layer() != _waterLayer) continue;
        const int entity = data.otherEntity;
        if (!_swimComponents->Has(entity)) continue;
        // An exit for an entity that has no list creates an empty one, which Run removes again
        // right after.
        auto& waters = (_inWater->Has(entity) ? _inWater->Get(entity) : _inWater->Add(entity)).Waters;
        const engine::ObjRef<engine::GameObject> volume(water->GetGameObject());
        const auto found = std::find(waters.begin(), waters.end(), volume);
        if (data.mode == PhysicTriggerData::Mode::Enter) {
            // A volume is listed at most once, so repeated enter events add nothing.
            if (found == waters.end()) waters.push_back(volume);
        } else if (found != waters.end()) {
            waters.erase(found);
        }
    }
}

void SwimmingSystem::UpdateSwimmer(SwimComponent& swimmer, engine::Rigidbody& body,
                                   std::optional<bool> forced, float waterFriction, float dt) {
    const Status previous = swimmer._status;
    swimmer.CheckWater(previous);
    bool inWater = swimmer._status == Status::Swim;
    if (forced) {
        inWater = *forced;
        swimmer.SetIsInWater(inWater);
    }
    // None and Enter both count as not swimming, so moving between them tells the listeners
    // nothing.
    if (inWater != (previous == Status::Swim)) {
        if (inWater)
            EnterSwimming(swimmer);
        else
            ExitSwimming(swimmer);
    }
    if (!inWater) return;

    // Friction shortens the whole vector, vertical part included, before the height is dropped:
    // with a step of 0.1, (3, -4, 0) goes from length 5 to 4.9 and leaves 2.94 along x. The
    // vertical speed is then built anew below, so the fall itself does not carry on.
    glm::vec3 v = engine::Vec3::MoveTowards(body.Velocity(), glm::vec3(0.0f), waterFriction * dt);
    v.y = 0.0f;
    body.SetAngularVelocity(
        engine::Vec3::MoveTowards(body.AngularVelocity(), glm::vec3(0.0f), waterFriction * dt));

    const glm::vec3 pivot = swimmer.WaterPivotPoint();
    const glm::vec3 surface = swimmer.WaterLevel;
    glm::vec3 offset(0.0f, surface.y - pivot.y, 0.0f);
    // A non-zero BounceUp is the sign that a dip is running; while it does, the dip and bob
    // replace the pull to the surface.
    if (engine::Vec3::SqrMagnitude(swimmer.BounceUp) >= 1e-10f) {
        // With a factor of 3 and a frame of 0.02 s the blend is 0.06: a dip of -6 fades to -5.64
        // while the bob rises from about 0 to 0.12 of a speed of 2. The clamp stops a long frame
        // from overshooting either target.
        const float blend = std::clamp(swimmer._bounceLerp * dt, 0.0f, 1.0f);
        const glm::vec3 bob(0.0f, swimmer.InverseWater ? -swimmer._bounce : swimmer._bounce, 0.0f);
        swimmer.BounceDown = engine::Vec3::LerpUnclamped(swimmer.BounceDown, glm::vec3(0.0f), blend);
        swimmer.BounceUp = engine::Vec3::LerpUnclamped(swimmer.BounceUp, bob, blend);
        v += swimmer.BounceDown;
        const float next = pivot.y + (swimmer.BounceUp.y + swimmer.BounceDown.y) * dt;
        const bool passes = swimmer.InverseWater ? next < surface.y : next > surface.y;
        // The bob would carry the pivot through the surface this frame, so the bounce ends and the
        // offset is kept for the pull to finish the approach.
        if (passes) {
            swimmer.BounceDown = glm::vec3(0.0f);
            swimmer.BounceUp = glm::vec3(0.0f);
        } else {
            offset = glm::vec3(0.0f);
            v += swimmer.BounceUp;
        }
    }
    const float distance = engine::Vec3::Magnitude(offset);
    // The distance is used directly as a speed, so the body slows as it nears the surface: 0.5
    // units away gives 0.5 units per second, while 5 units away is capped at 2 when _bounce is 2.
    const glm::vec3 pull = distance > swimmer._bounce ? offset * (swimmer._bounce / distance) : offset;
    // Inverse water holds its bodies against gravity: without this the next step's gravity would
    // settle a body about g·dt beyond the lowest face, outside the band, and it would drop out.
    if (swimmer.InverseWater && body.UseGravity())
        v -= engine::Physics::Gravity() * engine::Time::FixedDeltaTime();
    body.SetVelocity(v + pull);
}

void SwimmingSystem::EnterSwimming(SwimComponent& swimmer) {
    // Listeners run before the bounce is set up, so whatever they write to BounceDown or BounceUp
    // is overwritten.
    for (ISwimListener* listener : swimmer.GetGameObject()->GetComponents<ISwimListener>())
        listener->OnSwimEnter();
    // A fall of 0.1 in the last physics step, times a factor of 20, starts a dip at 2 units per
    // second downwards.
    swimmer.BounceDown = glm::vec3(0.0f, swimmer.DeltaPosition.y * swimmer._enterWaterAcceleration, 0.0f);
    // Tiny but not zero: its squared length of about 3e-8 passes the 1e-10 test in UpdateSwimmer,
    // which is what starts the bounce.
    swimmer.BounceUp = glm::vec3(0.0001f);
    // A body that comes in moving away from the water's surface side does not dip.
    const bool away = swimmer.InverseWater ? swimmer.BounceDown.y < 0.0f : swimmer.BounceDown.y > 0.0f;
    if (away) {
        swimmer.BounceDown = glm::vec3(0.0f);
        swimmer.BounceUp = glm::vec3(0.0f);
    }
}

// The bounce values stay as they are; they are not read outside water, and EnterSwimming sets both
// again.
void SwimmingSystem::ExitSwimming(SwimComponent& swimmer) {
    for (ISwimListener* listener : swimmer.GetGameObject()->GetComponents<ISwimListener>())
        listener->OnSwimLeave();
}

}  // namespace game
