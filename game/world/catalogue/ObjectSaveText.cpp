#include "game/world/catalogue/ObjectSaveText.h"

#include "engine/scene/Math.h"
#include "game/frame/utils/Culture.h"

#include <cmath>

namespace game::ObjectSaveText {
namespace {

// ToEuler already answers [0, 360), but a tiny negative angle can round up to exactly 360 in
// float, and a negative zero would be written "-0"; the saved text promises the half-open range.
float Normalise(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d == 0.0f ? 0.0f : d;
}

}  // namespace

std::string FormatTriple(glm::vec3 value) {
    const CultureInfo& culture = CultureInfo::Current();
    return FormatFloat(value.x, culture) + "/" + FormatFloat(value.y, culture) + "/" +
           FormatFloat(value.z, culture);
}

bool ParseTriple(std::string_view text, glm::vec3& out) {
    const CultureInfo& culture = CultureInfo::Current();
    glm::vec3 read{0.0f};
    int count = 0;
    size_t start = 0;
    while (true) {
        const size_t slash = text.find('/', start);
        const std::string_view piece =
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        float number = 0.0f;
        if (!ParseFloat(piece, number, culture)) return false;
        if (count < 3) read[count] = number;
        ++count;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (count < 3) return false;
    out = read;
    return true;
}

glm::vec3 NormalisedEuler(glm::quat rotation) {
    const glm::vec3 euler = engine::Quat::ToEuler(rotation);
    return {Normalise(euler.x), Normalise(euler.y), Normalise(euler.z)};
}

}  // namespace game::ObjectSaveText
