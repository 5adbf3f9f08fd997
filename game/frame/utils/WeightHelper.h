#pragma once
/// Weighted random picks over lists of items: r is drawn in [0, sum of weights] and the walk
/// takes the first item whose weight exceeds what is left of r. An item of weight 0 is never
/// taken by the walk, only by the fallback when the walk finds none.
#include "engine/core/Random.h"
#include "game/frame/utils/WeightData.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace game {

class WeightHelper {
public:
    /// Over items with GetWeight() (held by value or by pointer): r = sum × a random value in
    /// [0, 1]; the last item when the walk finds none; null for an empty list.
    template <class T>
    static const T* GetRandomByWeight(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        float sum = 0.0f;
        for (const T& item : list) sum += WeightOf(item);
        float r = sum * engine::Random::Value();
        for (const T& item : list) {
            const float weight = WeightOf(item);
            if (r < weight) return &item;
            r -= weight;
        }
        return &list.back();
    }

    /// With weights from a function: r drawn in [0, sum]; the first item when the walk finds
    /// none. The list must not be empty (throws).
    template <class T, class WeightFunction>
    static const T& GetRandomByWeight(const std::vector<T>& list, const WeightFunction& weight) {
        if (list.empty())
            throw std::invalid_argument("WeightHelper::GetRandomByWeight needs a non-empty list");
        float sum = 0.0f;
        for (const T& item : list) sum += static_cast<float>(weight(item));
        float r = engine::Random::Range(0.0f, sum);
        for (const T& item : list) {
            const float w = static_cast<float>(weight(item));
            if (r < w) return item;
            r -= w;
        }
        return list.front();
    }

private:
    template <class T>
    static float WeightOf(const T& item) {
        if constexpr (requires { item->GetWeight(); })
            return item ? item->GetWeight() : 0.0f;
        else
            return item.GetWeight();
    }
};

}  // namespace game
