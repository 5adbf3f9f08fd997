#pragma once
/// The texts of a placed object's saved transform: three numbers joined by "/", each in the
/// current culture, so the decimal separator follows the device's locale ("/" never occurs in a
/// number).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace game::ObjectSaveText {

/// "{0}/{1}/{2}" of the three components in the current culture.
std::string FormatTriple(glm::vec3 value);
/// Splits at "/" (empty pieces kept) and reads every piece in the current culture; the first three
/// are the result. False, out unchanged, with fewer than three pieces or a piece that is no number.
bool ParseTriple(std::string_view text, glm::vec3& out);
/// The rotation's Euler angles in degrees (Z, then X, then Y), each in [0, 360).
glm::vec3 NormalisedEuler(glm::quat rotation);

}  // namespace game::ObjectSaveText
