// The input lock: a locked player gets a blank record, or only its look joystick when the lock
// says so; an entity that is not the player locks nothing.
#include "game/characters/input/PlayerInputLockSystem.h"
#include "game/characters/player/Player.h"
#include "game/frame/entry/SharedData.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Runs the input lock system alone in a small world with one entity marked as the player. A test
// fills the input record on the event bus, may add a LockInput, runs the systems once and compares
// the whole record. The record is shared through the bus, so it must be written before Run and
// read after it. Comparing whole records means that one field left over, or one wrongly cleared,
// fails the test.
class InputLock : public ::testing::Test {
protected:
    void SetUp() override {
        Shared = std::make_shared<ASharedData>();
        Shared->World = EcsWorld::Create();
        Shared->EventsBus = std::make_shared<EcsEventBus>(8, 8);
        Systems = std::make_unique<EcsSystems>(Shared->World, Shared);
        Systems->Add<PlayerInputLockSystem>();
        Systems->Init();
        Player = Shared->World->NewEntity();
        Shared->World->GetPool<ControlledByPlayer>().Add(Player);
    }
    void TearDown() override {
        // The systems go first, while the world and the bus they work on still exist.
        Systems->Destroy();
        Shared->World->Destroy();
        Shared->EventsBus->Destroy();
    }
    // A record with every field set.
    static PlayerInputData Full() {
        PlayerInputData input;
        for (PlayerInputData::JoystickData* j :
             {&input.joystickMove, &input.joystickRotate, &input.joystickTool1, &input.joystickTool2,
              &input.joystickWeaponAim, &input.joystickVehicleWeapon1, &input.joystickVehicleWeapon2})
            *j = {true, {0.6f, -0.8f}};
        for (bool* b :
             {&input.isJumpButton, &input.isRunButton, &input.isAttackButton, &input.isDetonatorButton,
              &input.isObjectRotateR, &input.isObjectRotateL, &input.isObjectDelete, &input.isVehicleMount,
              &input.isVehicleAccelerate, &input.isVehicleBrake, &input.isSpaceshipRotateL,
              &input.isSpaceshipRotateR, &input.isHelicopterUp, &input.isHelicopterDown})
            *b = true;
        return input;
    }
    // Serves for writing and for reading: asking again for the singleton gives back the same
    // record, which the checks after Run depend on.
    PlayerInputData& Input() { return Shared->EventsBus->NewEventSingleton<PlayerInputData>(); }

    std::shared_ptr<ASharedData> Shared;
    std::unique_ptr<EcsSystems> Systems;
    int Player = -1;
};

}  // namespace

TEST_F(InputLock, WithoutALockTheRecordIsUntouched) {
    Input() = Full();
    Systems->Run();
    EXPECT_EQ(Input(), Full());
}

TEST_F(InputLock, ALockBlanksEveryField) {
    Shared->World->GetPool<LockInput>().Add(Player);
    Input() = Full();
    Systems->Run();
    // Blank means equal to a default-built record.
    EXPECT_EQ(Input(), PlayerInputData{});
}

TEST_F(InputLock, IgnoreRotationKeepsOnlyTheLookJoystick) {
    // The flag is set on the component inside the pool, through the reference that Add returns.
    Shared->World->GetPool<LockInput>().Add(Player).IgnoreRotation = true;
    Input() = Full();
    Systems->Run();
    // Starts blank and gets back only the look joystick, so any other surviving field breaks the
    // equality.
    PlayerInputData expected;
    expected.joystickRotate = {true, {0.6f, -0.8f}};
    EXPECT_EQ(Input(), expected);
}

TEST_F(InputLock, ALockOnAnEntityThatIsNotThePlayerLocksNothing) {
    const int other = Shared->World->NewEntity();
    // This entity has no ControlledByPlayer, and the real player has no lock.
    Shared->World->GetPool<LockInput>().Add(other);
    Input() = Full();
    Systems->Run();
    EXPECT_EQ(Input(), Full());
}
