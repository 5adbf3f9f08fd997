/*
 * Evaluates a curve by finding the two keys around a time with a binary search and blending them,
 * which relies on the time order that AddKey preserves.
 */
#include "engine/content/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (!(t > keys.front().time)) return keys.front().value;  // also NaN
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; t lies strictly inside the keys, so it has a predecessor.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    float dt = b.time - a.time;
    // An infinite tangent would spoil the sum below, so the segment becomes a step that holds
    // until t reaches the next key.
    if (!(dt > 0.0f) || !std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Weights of the two values and two slopes: s = 0.5 gives 0.5, 0.125, 0.5 and -0.125.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 segment.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float x, const Keyframe& k) { return x < k.time; });
    keys.insert(at, key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return {{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}}};
}

}  // namespace engine
