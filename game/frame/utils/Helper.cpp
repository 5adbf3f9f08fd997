/*
 * Small helpers that keep only two pieces of state of their own, a sprite cache and the shuffle
 * generator, each a function-local static built at first use. Timed progress runs as a coroutine,
 * with one shared loop for scaled and unscaled time. Weighted picks and stochastic rounding draw
 * from the engine's random source, while shuffle keys come from the separate generator, so
 * reseeding the shuffle leaves the other draws alone. Layer masks are computed from the layer
 * table in use at the moment of the call.
 */
#include "game/frame/utils/Helper.h"

#include "engine/core/Time.h"
#include "game/frame/utils/PhysicsLayers.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <memory>
#include <unordered_map>

namespace game {
namespace {

// Takes the callback by value so that the coroutine frame owns it after the caller has returned.
// With a duration of 1 and steps of 0.4 the calls get 0, 0.4, 0.8 and then 1: the loop stops at
// 1.2, so no share above 1 is passed on.
engine::Routine Progress(float duration, std::function<void(float)> progress, bool unscaled) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        progress(elapsed / duration);
        elapsed += unscaled ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    progress(1.0f);
}

// The local wall clock in 100 ns ticks since 0001-01-01: the seed the shuffle has always used.
std::int64_t LocalTicks() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
            now.time_since_epoch());
    // tm_gmtoff is in seconds east of UTC, hence the factor of 10000000 ticks per second.
    constexpr std::int64_t kEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since year 1
    return sinceEpoch.count() + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000 + kEpochTicks;
}

}  // namespace

void Helper::SafeSetActive(engine::GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

std::string Helper::GetPathInScene(const engine::GameObject* object) {
    // Collected from the object up to the root, then read backwards to put the root first.
    std::vector<const std::string*> names;
    for (const engine::GameObject* o = object; o; o = o->ParentObject()) names.push_back(&o->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + **it;
    return path;
}

engine::Routine Helper::Crt(float duration, std::function<void(float)> progress) {
    return Progress(duration, std::move(progress), false);
}

engine::Routine Helper::CrtRT(float duration, std::function<void(float)> progress) {
    return Progress(duration, std::move(progress), true);
}

const engine::Sprite& Helper::SpriteOf(const engine::Texture& texture) {
    // Never emptied: one sprite per texture for the life of the process.
    static std::unordered_map<std::string, std::unique_ptr<engine::Sprite>> cache;
    // Keyed by path, so textures with the same path share one sprite. A new key inserts a null
    // pointer, which the next step fills.
    std::unique_ptr<engine::Sprite>& sprite = cache[texture.path];
    // No rectangle is the whole image, from (0, 0) to its size; the pivot is the centre.
    if (!sprite) sprite = std::make_unique<engine::Sprite>(engine::Sprite{texture.path, std::nullopt});
    return *sprite;
}

engine::Transform* Helper::Clear(engine::Transform* transform, int remainItem) {
    if (!transform) return nullptr;
    // A negative count keeps no child (there is no child left to take below zero).
    const size_t keep = remainItem > 0 ? static_cast<size_t>(remainItem) : 0;
    while (transform->ChildCount() > keep) {
        engine::Transform* last = transform->GetChild(transform->ChildCount() - 1);
        // Detaching is what lowers the child count, so the loop ends no matter when the
        // destruction takes effect.
        last->SetParent(nullptr);
        engine::Object::Destroy(last->GetGameObject());
    }
    return transform;
}

int Helper::RoundRandom(float value) {
    const float r = engine::Random::Value();
    // Floor, not truncation, keeps the fraction non-negative: -1.25 gives -2 with a fraction of
    // 0.75, so the result is -1 three times in four.
    const float whole = std::floor(value);
    return static_cast<int>(whole) + (r < value - whole ? 1 : 0);
}

int Helper::CalculateLayerMask(int layer, bool ignoreRaycast) {
    const PhysicsLayers& layers = PhysicsLayers::Current();
    std::uint32_t mask = layers.CollisionMask(layer);
    if (ignoreRaycast) {
        const int ignored = layers.NameToLayer("Ignore Raycast");
        // An unnamed layer comes back as -1, which must not reach the shift.
        if (ignored >= 0) mask &= ~(1u << static_cast<unsigned>(ignored));
    }
    return static_cast<int>(mask);
}

std::int64_t Helper::GetAdsDeltaLastTime(std::int64_t previousTime, std::int64_t currentTime) {
    if (previousTime <= 0) return 0;
    return std::min<std::int64_t>(currentTime - previousTime, 9999);
}

int Helper::GetRandomIndexByWeight(const std::vector<float>& weights) {
    float sum = 0.0f;
    for (float weight : weights) sum += weight;
    return IndexForDraw(weights, engine::Random::Range(0.0f, sum));
}

// With weights 1, 2, 3 and r = 2.5, the first step leaves 1.5, which is below 2, so the index is
// 1. A weight of 0 is passed over for a non-negative r unless the final fallback picks index 0. An
// empty list also gives 0, so callers must check before indexing.
int Helper::IndexForDraw(const std::vector<float>& weights, float r) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    return 0;
}

std::mt19937& Helper::ShuffleRandom() {
    // The low 32 bits of the tick count, read as a signed number.
    static std::mt19937 generator(static_cast<std::uint32_t>(static_cast<std::int32_t>(LocalTicks())));
    return generator;
}

int Helper::NextShuffleKey() {
    // Both bounds are inclusive, so the largest key is 2147483646.
    std::uniform_int_distribution<int> keys(0, INT_MAX - 1);
    return keys(ShuffleRandom());
}

}  // namespace game
