#pragma once
/// Small stateless helpers shared by every subsystem: activation, hierarchy paths and parent
/// searches, per-frame progress routines, layer masks, sprites of textures, stochastic rounding,
/// wrap-around indices, random picks (plain, weighted, shuffled) and the list of a class's kinds.
#include "engine/content/LayerMask.h"
#include "engine/content/Media.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/frame/utils/ShuffledSequence.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

class Helper {
public:
    /// Sets the object's own active flag, only when the object exists and the flag differs.
    static void SafeSetActive(engine::GameObject* object, bool active);
    /// "/Root/Child/Leaf": every name from the root down, each after a "/"; "" for no object.
    static std::string GetPathInScene(const engine::GameObject* object);
    /// The first T on the object or, walking up, on a parent (active or not); null when none.
    template <class T>
    static T* GetComponentInParentRecursive(const engine::GameObject* object) {
        for (const engine::GameObject* o = object; o; o = o->ParentObject())
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }

    /// Calls `progress` once a frame with the share of `duration` passed on scaled time, from 0
    /// (at once) to exactly 1 (last call); a duration of 0 or less gives one call with 1.
    static engine::Routine Crt(float duration, std::function<void(float)> progress);
    /// As Crt on unscaled time: goes on while the time scale is 0.
    static engine::Routine CrtRT(float duration, std::function<void(float)> progress);

    /// The sprite showing a whole texture, made on first use and the same object for the rest
    /// of the process.
    static const engine::Sprite& SpriteOf(const engine::Texture& texture);
    /// Shows the texture on a UI image (any type with SetSprite(const engine::Sprite&)) through
    /// its cached sprite; nothing for an empty texture or no image.
    template <class Image>
    static void SetTexture(Image* image, const engine::Texture& texture) {
        if (!image || texture.IsEmpty()) return;
        image->SetSprite(SpriteOf(texture));
    }

    /// Detaches and destroys the last child until `remainItem` children are left; returns the
    /// transform.
    static engine::Transform* Clear(engine::Transform* transform, int remainItem);
    /// floor(value), plus 1 with the chance of the fractional part: the mean is the value.
    static int RoundRandom(float value);
    /// (x, 0, y).
    static glm::vec3 ToVector3(glm::vec2 v) { return {v.x, 0.0f, v.y}; }

    /// The layers the collision matrix lets collide with `layer` (0..31); with `ignoreRaycast`
    /// without the layer named "Ignore Raycast".
    static int CalculateLayerMask(int layer, bool ignoreRaycast);
    static bool HasMask(int layer, engine::LayerMask mask) {
        return HasMask(layer, static_cast<int>(mask.value));
    }
    static bool HasMask(int layer, int mask) {
        return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(mask) >> layer) & 1u);
    }

    /// Seconds since the previous ad, capped at 9999; 0 when there was none (previous <= 0).
    static std::int64_t GetAdsDeltaLastTime(std::int64_t previousTime, std::int64_t currentTime);

    /// The index before `current`, wrapping to the last.
    template <class List>
    static int GetLeftIndex(const List& list, int current) {
        const int index = current - 1;
        return index < 0 ? static_cast<int>(std::size(list)) - 1 : index;
    }
    /// The index after `current`, wrapping to 0.
    template <class List>
    static int GetRightIndex(const List& list, int current) {
        const int index = current + 1;
        return index >= static_cast<int>(std::size(list)) ? 0 : index;
    }

    /// An element at a uniformly drawn index (the engine's random source); throws when empty.
    template <class Range>
    static decltype(auto) Random(const Range& sequence) {
        const auto count = std::ranges::distance(sequence);
        if (count <= 0) throw std::invalid_argument("Helper::Random needs a non-empty sequence");
        auto it = std::ranges::begin(sequence);
        std::ranges::advance(it, engine::Random::RangeInt(0, static_cast<int>(count)));
        return *it;
    }
    template <class Range>
    static void Random(const Range&&) = delete;

    /// A deferred shuffle keyed by the shuffle generator (see ShuffledSequence).
    template <class Range>
    static auto Shuffle(const Range& sequence) {
        return ShuffledSequence<Range, int (*)()>(sequence, &NextShuffleKey);
    }
    template <class Range>
    static void Shuffle(const Range&&) = delete;

    /// A weighted index: r drawn in [0, sum], then the first index whose weight exceeds what is
    /// left of r; 0 when none does (all weights 0, or r drawn equal to the sum).
    static int GetRandomIndexByWeight(const std::vector<float>& weights);
    /// The walk of GetRandomIndexByWeight for a given draw r.
    static int IndexForDraw(const std::vector<float>& weights, float r);

    /// Every registered, creatable type derived from T (T itself excluded), in registration order.
    template <class T>
    static std::vector<const engine::TypeInfo*> FindInheritorTypes() {
        const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        std::vector<const engine::TypeInfo*> out;
        for (const engine::TypeInfo* type : registry.DerivedOf(registry.Get<T>()))
            if (type->CanCreate()) out.push_back(type);
        return out;
    }

    /// The shuffle's own generator, seeded from the local clock at first use.
    static std::mt19937& ShuffleRandom();
    /// Reseeds it (tests and replays).
    static void SeedShuffle(std::int32_t seed) { ShuffleRandom().seed(static_cast<std::uint32_t>(seed)); }
    /// A non-negative key below 2^31 - 1 from the shuffle generator.
    static int NextShuffleKey();
};

}  // namespace game
