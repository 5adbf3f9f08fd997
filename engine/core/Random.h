#pragma once
/// The game's one random source. Seedable so that tests and replays are repeatable.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed) { Engine().seed(seed); }
    /// Uniform float in [min, max]; max below min swaps them.
    static float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); returns min when the range is empty.
    static int RangeInt(int min, int maxExclusive);
    /// Uniform integer in [min, maxInclusive]; returns min when max is below min.
    static int RangeIntInclusive(int min, int maxInclusive);
    /// Uniform float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    /// A point spread evenly over the ball of radius 1 around the origin (its length is at most 1).
    static glm::vec3 InsideUnitSphere();
    /// A point spread evenly over the disc of radius 1 around the origin (its length is at most 1).
    static glm::vec2 InsideUnitCircle();
    /// A key for ordering items in a random shuffle.
    static uint64_t ShuffleKey() { return Engine()(); }

    template <class T>
    static void Shuffle(std::vector<T>& items) {
        // Fisher-Yates over our own source so that a seed fixes the order on every platform.
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(RangeInt(0, static_cast<int>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{0x5eedu};
        return engine;
    }
};

}  // namespace engine
