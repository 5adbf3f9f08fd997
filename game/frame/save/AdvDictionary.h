#pragma once
/// The dictionary of save records: in memory a map that keeps insertion order, in the save text
/// the two parallel arrays "_keys" and "_values". Reading pairs them up to the shorter array.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class AdvDictionary {
public:
    template <class Dict, class Value>
    class Iterator {
    public:
        Iterator(Dict* dict, std::size_t i) : _dict(dict), _i(i) {}
        std::pair<const K&, Value&> operator*() const { return {_dict->_keys[_i], _dict->_values[_i]}; }
        Iterator& operator++() {
            ++_i;
            return *this;
        }
        bool operator==(const Iterator& other) const { return _i == other._i; }

    private:
        Dict* _dict;
        std::size_t _i;
    };
    using iterator = Iterator<AdvDictionary, V>;
    using const_iterator = Iterator<const AdvDictionary, const V>;

    std::size_t Count() const { return _keys.size(); }
    bool ContainsKey(const K& key) const { return IndexOf(key) != kNone; }

    /// The value of `key`, or the value type's default (0, false, empty) when missing; adds nothing.
    V Get(const K& key) const {
        const std::size_t i = IndexOf(key);
        return i == kNone ? V{} : _values[i];
    }
    /// Adds the pair, or replaces the value of a key already present (keeping its place).
    void Set(const K& key, V value) { GetOrAdd(key) = std::move(value); }
    /// The stored value of `key`, added with the default value first when missing. The reference
    /// lasts until the next key is added.
    V& GetOrAdd(const K& key) {
        std::size_t i = IndexOf(key);
        if (i == kNone) {
            i = _keys.size();
            _keys.push_back(key);
            _values.emplace_back();
            _index.emplace(key, i);
        }
        return _values[i];
    }
    bool TryGetValue(const K& key, V& out) const {
        const std::size_t i = IndexOf(key);
        if (i == kNone) return false;
        out = _values[i];
        return true;
    }
    /// The stored value, or null; valid until the next key is added.
    V* Find(const K& key) {
        const std::size_t i = IndexOf(key);
        return i == kNone ? nullptr : &_values[i];
    }
    const V* Find(const K& key) const {
        const std::size_t i = IndexOf(key);
        return i == kNone ? nullptr : &_values[i];
    }
    void Clear() {
        _keys.clear();
        _values.clear();
        _index.clear();
        _indexed = true;
    }

    /// Pairs in insertion order.
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, _keys.size()}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _keys.size()}; }
    const std::vector<K>& Keys() const { return _keys; }
    const std::vector<V>& Values() const { return _values; }

    /// Two dictionaries are equal when they hold the same pairs in the same order.
    friend bool operator==(const AdvDictionary& a, const AdvDictionary& b) {
        return a._keys == b._keys && a._values == b._values;
    }

    /// The stored form. Also visited inline by records that keep their pairs as their own
    /// "_keys" and "_values" members.
    template <class Visitor>
    void Visit(Visitor& v) {
        v("_keys", _keys);
        v("_values", _values);
        // A reader has just replaced both arrays: pair them now, so the next write holds only
        // the pairs. Other visitors (copies) may have replaced them too: re-index on next use.
        if (v.Context())
            Rebuild();
        else
            _indexed = false;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t IndexOf(const K& key) const {
        if (!_indexed) ReIndex();
        auto it = _index.find(key);
        return it == _index.end() ? kNone : it->second;
    }

    // The arrays are paired already (every change keeps them so); only the index is stale.
    void ReIndex() const {
        _index.clear();
        const std::size_t n = std::min(_keys.size(), _values.size());
        for (std::size_t i = 0; i < n; ++i) _index.emplace(_keys[i], i);
        _indexed = true;
    }

    // Pairs the arrays up to the shorter one. A key that repeats keeps its first place and takes
    // the later value, as writing each pair in turn through the indexer would.
    void Rebuild() {
        const std::size_t n = std::min(_keys.size(), _values.size());
        _keys.resize(n);
        _values.resize(n);
        _index.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            auto [it, added] = _index.emplace(_keys[i], kept);
            if (!added) {
                WarnRepeated(_keys[i]);
                _values[it->second] = std::move(_values[i]);
                continue;
            }
            if (kept != i) {
                _keys[kept] = std::move(_keys[i]);
                _values[kept] = std::move(_values[i]);
            }
            ++kept;
        }
        _keys.resize(kept);
        _values.resize(kept);
        _indexed = true;
    }

    static void WarnRepeated(const K& key) {
        if constexpr (std::is_same_v<K, std::string>)
            engine::Log::Warning("AdvDictionary: the key \"{}\" is stored twice; its later value is kept",
                                 key);
        else
            engine::Log::Warning("AdvDictionary: a key is stored twice; its later value is kept");
    }

    std::vector<K> _keys;
    std::vector<V> _values;
    mutable std::unordered_map<K, std::size_t> _index;
    mutable bool _indexed = true;
};

}  // namespace game
