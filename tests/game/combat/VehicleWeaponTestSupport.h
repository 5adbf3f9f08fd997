#pragma once
// Vehicle weapons on a small world: the collision fixture (exact 1/64 s frames, one physics step
// each, bodies without gravity) with the shared data published as the running scene's, so that
// weapons reach its world; static targets with or without a Health; and a weapon kind that only
// records what it is told.
#include "../characters/collisions/CollisionTestSupport.h"
#include "game/combat/vehicleweapons/AVehicleWeapon.h"
#include "game/frame/Facade.h"

#include <string>

namespace game::test {

// Remembers the last IsFire written and how many writes came.
class RecordingWeapon final : public AVehicleWeapon {
public:
    void SetIsFire(bool isFire) override {
        IsFire = isFire;
        ++Writes;
    }
    bool IsFire = false;
    int Writes = 0;
};

class VehicleWeaponTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Facade::SharedData = Shared;
    }

    // A fixed 1 m box with a registered Health (10), or a plain fixed box when `health` is false.
    engine::GameObject* Target(const std::string& name, glm::vec3 at, bool health = true) {
        engine::GameObject* object = Box(name, at, 0.0f);
        if (health) {
            object->AddComponent<Health>();
            EcsFactory::RegisterInEcs(object, World());
        }
        return object;
    }
    int EntityOf(engine::GameObject* object) { return object->GetComponent<Health>()->EcsEntity(); }
};

}  // namespace game::test
