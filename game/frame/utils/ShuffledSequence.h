#pragma once
/// A deferred shuffle of a sequence: every enumeration pairs each element with a fresh random key
/// and yields the elements ordered by key (equal keys keep their order). Enumerate it once; each
/// enumeration draws new keys.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

namespace game {

template <class Range, class KeySource>
class ShuffledSequence {
public:
    using Element = std::remove_reference_t<std::ranges::range_reference_t<const Range>>;

    class Iterator {
    public:
        using value_type = std::remove_cv_t<Element>;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Element& operator*() const { return *(*_order)[_index].second; }
        Element* operator->() const { return (*_order)[_index].second; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) {
            return !it._order || it._index >= it._order->size();
        }

    private:
        friend class ShuffledSequence;
        std::shared_ptr<std::vector<std::pair<int, Element*>>> _order;
        std::size_t _index = 0;
    };

    ShuffledSequence(const Range& source, KeySource keys) : _source(&source), _keys(std::move(keys)) {}

    /// Draws the keys and orders the elements: one enumeration.
    Iterator begin() const {
        Iterator it;
        it._order = std::make_shared<std::vector<std::pair<int, Element*>>>();
        for (Element& element : *_source) it._order->emplace_back(_keys(), &element);
        std::stable_sort(it._order->begin(), it._order->end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return it;
    }
    std::default_sentinel_t end() const { return {}; }

    /// One enumeration copied out.
    std::vector<std::remove_cv_t<Element>> ToVector() const {
        std::vector<std::remove_cv_t<Element>> out;
        for (Iterator it = begin(); it != end(); ++it) out.push_back(*it);
        return out;
    }

private:
    const Range* _source;
    KeySource _keys;
};

}  // namespace game
