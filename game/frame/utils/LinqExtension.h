#pragma once
/// The element of a sequence with the largest or smallest key. Ties keep the earlier element.
#include <functional>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace game {

/// A required argument was missing; names the parameter.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameter)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')"),
          _parameter(parameter) {}
    const std::string& ParamName() const { return _parameter; }

private:
    std::string _parameter;
};

class LinqExtension {
public:
    /// The first element, replaced by each later one for which predicate(newKey, currentKey);
    /// the element type's default value for an empty sequence. A null source pointer, function
    /// pointer or empty std::function throws ArgumentNullError naming it.
    template <class Range, class KeySelector, class Predicate>
    static auto ArgBy(const Range* source, const KeySelector& keySelector, const Predicate& predicate) {
        if (!source) throw ArgumentNullError("source");
        if (IsMissing(keySelector)) throw ArgumentNullError("keySelector");
        if (IsMissing(predicate)) throw ArgumentNullError("predicate");
        using Element = std::remove_cvref_t<std::ranges::range_reference_t<const Range>>;
        auto it = std::ranges::begin(*source);
        const auto end = std::ranges::end(*source);
        if (it == end) {
            if constexpr (std::ranges::sized_range<const Range>) {
                if (std::ranges::size(*source) != 0) throw std::logic_error("Sequence contains no elements");
            }
            return Element{};
        }
        Element chosen = *it;
        auto chosenKey = keySelector(chosen);
        for (++it; it != end; ++it) {
            auto key = keySelector(*it);
            if (predicate(key, chosenKey)) {
                chosen = *it;
                chosenKey = std::move(key);
            }
        }
        return chosen;
    }
    template <class Range, class KeySelector, class Predicate>
    static auto ArgBy(const Range& source, const KeySelector& keySelector, const Predicate& predicate) {
        return ArgBy(&source, keySelector, predicate);
    }

    /// ArgBy with compare(newKey, currentKey) > 0; the key's own ordering without a comparer.
    template <class Range, class KeySelector, class Comparer>
    static auto MaxBy(const Range& source, const KeySelector& keySelector, const Comparer& comparer) {
        return ArgBy(&source, keySelector, [&](const auto& a, const auto& b) { return comparer(a, b) > 0; });
    }
    template <class Range, class KeySelector>
    static auto MaxBy(const Range& source, const KeySelector& keySelector) {
        return ArgBy(&source, keySelector, [](const auto& a, const auto& b) { return b < a; });
    }
    /// ArgBy with compare(newKey, currentKey) < 0.
    template <class Range, class KeySelector, class Comparer>
    static auto MinBy(const Range& source, const KeySelector& keySelector, const Comparer& comparer) {
        return ArgBy(&source, keySelector, [&](const auto& a, const auto& b) { return comparer(a, b) < 0; });
    }
    template <class Range, class KeySelector>
    static auto MinBy(const Range& source, const KeySelector& keySelector) {
        return ArgBy(&source, keySelector, [](const auto& a, const auto& b) { return a < b; });
    }

private:
    template <class F>
    struct IsFunction : std::false_type {};
    template <class Signature>
    struct IsFunction<std::function<Signature>> : std::true_type {};

    template <class F>
    static bool IsMissing(const F& f) {
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>)
            return f == nullptr;
        else if constexpr (IsFunction<F>::value)
            return !f;
        else
            return false;  // lambdas and other function objects are always there
    }
};

}  // namespace game
