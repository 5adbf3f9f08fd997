#pragma once
/// A curve of keys with Hermite interpolation between them, for tuning values over time or
/// distance (falloffs, recoil, easing). Content: {"keys": [{"time", "value", "inTangent", "outTangent"}]}.
#include "engine/reflect/FieldTraits.h"

#include <vector>

namespace engine {

/// One key: a value at a time, with the slopes arriving at (in) and leaving (out) it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  ///< in time order

    /// The value at `t`: Hermite between the surrounding keys, the first or last value outside
    /// them, 0 for a curve without keys. An infinite tangent holds the earlier key's value.
    float Evaluate(float t) const;
    /// Inserts a key in time order (after keys at the same time).
    void AddKey(const Keyframe& key);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    template <class V>
    void Visit(V& v) {
        v("keys", keys);
    }
};

}  // namespace engine
