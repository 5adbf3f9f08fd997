#include "engine/core/Random.h"

#include <utility>

namespace engine {

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits give every float step in [0, 1] with equal weight, reproducibly everywhere.
    double unit = static_cast<double>(Engine()() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

glm::vec3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the spread even; about half of the draws are kept.
    for (;;) {
        const glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    // Rejection from the enclosing square, as for the ball: about four draws in five are kept.
    for (;;) {
        const glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

int Random::RangeIntInclusive(int min, int maxInclusive) {
    if (maxInclusive < min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - min) + 1;
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

}  // namespace engine
