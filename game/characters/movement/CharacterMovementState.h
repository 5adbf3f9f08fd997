/*
 * Names a character's movement states and sorts them into ground and air groups, which decide how
 * the controller treats walking speed, steering and the ground ray.
 */
#pragma once
#include "engine/reflect/Enum.h"

#include <cstdint>

namespace game {

/// Stored as an integer. Grounded and Sliding are the ground states; Falling, Rising and Jumping
/// the air states.
enum class CharacterMovementState : int32_t {
    Grounded = 0,
    Sliding = 1,
    Falling = 2,
    Rising = 3,
    Jumping = 4,
    // In neither group: both tests below are false for it, so a state that is not a ground state
    // need not be an air state.
    Swimming = 5,
};
// A new state needs a row here as well as a place in the group tests.
ENGINE_ENUM_NAMES(CharacterMovementState, {{CharacterMovementState::Grounded, "Grounded"},
                                           {CharacterMovementState::Sliding, "Sliding"},
                                           {CharacterMovementState::Falling, "Falling"},
                                           {CharacterMovementState::Rising, "Rising"},
                                           {CharacterMovementState::Jumping, "Jumping"},
                                           {CharacterMovementState::Swimming, "Swimming"}})

inline bool IsGroundState(CharacterMovementState state) {
    return state == CharacterMovementState::Grounded || state == CharacterMovementState::Sliding;
}
inline bool IsAirState(CharacterMovementState state) {
    return state == CharacterMovementState::Falling || state == CharacterMovementState::Rising ||
           state == CharacterMovementState::Jumping;
}

}  // namespace game
