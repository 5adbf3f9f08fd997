#pragma once
/// Items of weighted random picks: anything with a relative weight, and the authored pair of a
/// weight and a value that configurations list.
#include "engine/reflect/FieldTraits.h"

#include <utility>

namespace game {

class IGetWeight {
public:
    virtual ~IGetWeight() = default;
    /// The item's relative weight in a weighted pick.
    virtual float GetWeight() const = 0;
};

template <class T>
class WeightData : public IGetWeight {
public:
    WeightData() = default;
    WeightData(float weight, T value) : Value(std::move(value)), _weight(weight) {}

    float GetWeight() const override { return _weight; }

    template <class V>
    void Visit(V& v) {
        v("_weight", _weight);
        v("Value", Value);
    }

    T Value{};

private:
    float _weight = 1.0f;
};

}  // namespace game
