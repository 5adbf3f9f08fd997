/*
 * Interpolates a shot's damage linearly from its charge: a range of 10 to 30 at 0.25 gives 15.
 */
#include "engine/kit/KitStatModifier.h"

#include <algorithm>

namespace engine {

KitStatModifier KitStatModifier::Charged(float chargeRatio) const {
    KitStatModifier copy = *this;
    copy.Value = minDamage + (maxDamage - minDamage) * std::clamp(chargeRatio, 0.0f, 1.0f);
    return copy;
}

}  // namespace engine
