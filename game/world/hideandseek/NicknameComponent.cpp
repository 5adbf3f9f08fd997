/*
 * Checks that a survivor's name label has its text, logging an error when it lacks one.
 */
#include "game/world/hideandseek/NicknameComponent.h"

#include "engine/core/Log.h"

namespace game {

bool NicknameComponent::Validate(const std::string& sPrefix, Mode) {
    if (_text.Get()) return true;
    engine::Log::Error("{} missing Text", sPrefix);
    return false;
}

}  // namespace game
