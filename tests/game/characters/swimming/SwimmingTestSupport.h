#pragma once
// Swimming fixture: the collision fixture's world with SwimmingSystem, water volumes (trigger
// boxes on the "Water" layer with a collector, optionally inverse), crates that swim (a 1 m box
// body with a collector and a SwimComponent, falling under the engine's gravity unless told
// otherwise) and a listener that counts what a swimmer hears. Frames are exact 1/64 s with one
// physics step each; the system runs after the engine's frame, as the pipeline's update does.
#include "../collisions/CollisionTestSupport.h"
#include "game/characters/swimming/ISwimListener.h"
#include "game/characters/swimming/SwimComponent.h"
#include "game/characters/swimming/SwimmingComponents.h"
#include "game/characters/swimming/SwimmingSystem.h"

#include <string>

namespace game::test {

/// Counts the swim notices its object's swimmer gives.
class SwimCounter : public engine::Component, public ISwimListener {
public:
    int Enters = 0;
    int Leaves = 0;
    void OnSwimEnter() override { ++Enters; }
    void OnSwimLeave() override { ++Leaves; }
};

class SwimmingTest : public CollisionTest {
protected:
    static constexpr int kWaterLayer = 4;

    void SetUp() override {
        CollisionTest::SetUp();
        Systems->Add<SwimmingSystem>();
        Systems->Init();
    }

    // A water volume: a trigger box of `size` about `center`, on the water layer (or `layer`),
    // with a registered collector unless told otherwise.
    engine::GameObject* Water(const std::string& name, glm::vec3 center, glm::vec3 size, bool inverse = false,
                              int layer = kWaterLayer, bool collector = true) {
        engine::GameObject* water = engine::GameObject::Create(name);
        water->SetLayer(layer);
        water->GetTransform()->SetPosition(center);
        auto* box = water->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        if (inverse) water->AddComponent<InverseWaterTag>();
        if (collector) Collect(water);
        return water;
    }
    // The standard pool: 10 × 10 and 3 deep, its surface at y = 0.
    engine::GameObject* Pool(const std::string& name = "Pool", glm::vec3 center = {0, -1.5f, 0}) {
        return Water(name, center, {10, 3, 10});
    }

    // A swimming crate: a 1 m box body of 10 kg with a collector, a SwimComponent and a counter.
    // `pivotHeight` puts a water pivot child that far above the object's own pivot.
    SwimComponent* Crate(const std::string& name, glm::vec3 position, bool gravity = true,
                         bool kinematic = false, float pivotHeight = 0.0f) {
        engine::GameObject* crate = engine::GameObject::Create(name);
        crate->GetTransform()->SetPosition(position);
        crate->AddComponent<engine::BoxCollider>();
        auto* body = crate->AddComponent<engine::Rigidbody>();
        body->SetMass(10.0f);
        body->SetUseGravity(gravity);
        body->SetIsKinematic(kinematic);
        auto* swimmer = crate->AddComponent<SwimComponent>();
        if (pivotHeight != 0.0f) {
            engine::GameObject* pivot = engine::GameObject::Create(name + " Pivot");
            pivot->GetTransform()->SetParent(crate->GetTransform(), false);
            pivot->GetTransform()->SetLocalPosition({0, pivotHeight, 0});
            swimmer->_waterPivot = pivot->GetTransform();
        }
        crate->AddComponent<SwimCounter>();
        Collect(crate);
        return swimmer;
    }

    static SwimCounter& Heard(const SwimComponent& swimmer) { return *swimmer.GetComponent<SwimCounter>(); }
    static engine::Rigidbody& Body(const SwimComponent& swimmer) {
        return *swimmer.GetComponent<engine::Rigidbody>();
    }
    bool HasInWater(const SwimComponent& swimmer) {
        return World().GetPool<InWater>().Has(swimmer.EcsEntity());
    }

    // One frame of the game: the engine's frame with its physics step, the systems, then the
    // frame-end deletion of the contact events.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            Systems->Run();
            ClearEvents();
        }
    }
};

}  // namespace game::test
