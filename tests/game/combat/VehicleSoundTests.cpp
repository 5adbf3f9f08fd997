// The engine sound: a vehicle's source plays only while it is driven, its pitch follows the
// speed within the sound's range, and a vehicle without a source is left alone.
#include "../VehicleTestSupport.h"
#include "VehicleSystemsTestSupport.h"
#include "game/combat/vehicles/VehicleSound.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class VehicleEngineSound : public VehicleTest {
protected:
    // A hand-driven vehicle with a VehicleSound over its own source (or none).
    TestVehicle* Loud(bool withSource) {
        GameObject* object = GameObject::Create("Loud");
        auto* vehicle = object->AddComponent<TestVehicle>();
        auto* source = object->AddComponent<AudioSource>();
        source->Loop = true;
        source->PlayOnAwake = false;
        auto* sound = object->AddComponent<VehicleSound>();
        if (withSource) sound->_audioSource = ObjRef<AudioSource>(source);
        EcsFactory::RegisterInEcs(object, World());
        return vehicle;
    }
};

}  // namespace

TEST_F(VehicleEngineSound, PitchRisesWithSpeedWithinItsRangeAndTheSourceIsOffWithoutADriver) {
    struct Case {
        float Speed;
        float Pitch;
    };
    const Case cases[] = {{0, 0.5f}, {25, 1.0f}, {50, 1.5f}, {100, 1.5f}, {-10, 0.5f}};
    TestVehicle* vehicle = Loud(true);
    auto* source = vehicle->GetGameObject()->GetComponent<AudioSource>();
    for (bool driven : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "speed " << c.Speed << (driven ? ", driven" : ", free"));
            vehicle->Driven = driven;
            vehicle->CurrentSpeed = c.Speed;
            Step();
            EXPECT_FLOAT_EQ(source->Pitch, c.Pitch);
            EXPECT_EQ(source->Enabled(), driven);
        }
    }
}

TEST_F(VehicleEngineSound, AVehicleWithoutASourceIsSkipped) {
    TestVehicle* vehicle = Loud(false);
    auto* source = vehicle->GetGameObject()->GetComponent<AudioSource>();
    vehicle->Driven = false;
    vehicle->CurrentSpeed = 50;
    Step();
    EXPECT_TRUE(source->Enabled());
    EXPECT_FLOAT_EQ(source->Pitch, 1.0f);
}
