#pragma once
/// The damage a weapon hands its projectiles: a range scaled by the charge, a critical chance and
/// multiplier, and an element name. `Value` is the damage of one shot, set when it is fired.
#include <string>

namespace engine {

struct KitStatModifier {
    float minDamage = 1.0f;
    float maxDamage = 1.0f;
    float criticalChance = 0.0f;  ///< 0..1
    float criticalMultiplier = 2.0f;
    std::string element;
    float Value = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("minDamage", minDamage);
        v("maxDamage", maxDamage);
        v("criticalChance", criticalChance);
        v("criticalMultiplier", criticalMultiplier);
        v("element", element);
        v("Value", Value);
    }

    /// A copy whose value is the damage at this charge (clamped to 0..1).
    KitStatModifier Charged(float chargeRatio) const;
};

}  // namespace engine
