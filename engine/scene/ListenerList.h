#pragma once
/// An ordered list of callbacks with add and remove by token. Safe while it is being invoked:
/// listeners added during an Invoke are called from the next one, removed ones are skipped at once.
/// Its default constructor is constexpr, so a static list is ready before any static initialiser.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class ListenerList {
public:
    using Token = uint64_t;
    using Callback = std::function<void(Args...)>;

    constexpr ListenerList() = default;

    /// Token 0 is never returned, so it can mean "not registered".
    Token Add(Callback callback) {
        const Token token = ++_nextToken;
        _entries.push_back({token, std::make_shared<Callback>(std::move(callback))});
        return token;
    }
    /// False when the token is not (or no longer) registered.
    bool Remove(Token token) {
        for (Entry& e : _entries)
            if (e.Id == token && e.Fn) {
                e.Fn = nullptr;
                ++_dead;
                if (_depth == 0) Compact();
                return true;
            }
        return false;
    }
    void Invoke(Args... args) {
        ++_depth;
        struct Guard {
            ListenerList* List;
            ~Guard() {
                if (--List->_depth == 0) List->Compact();
            }
        } guard{this};
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Hold it: the callback may add listeners (reallocating) or remove itself.
            std::shared_ptr<Callback> fn = _entries[i].Fn;
            if (fn) (*fn)(args...);
        }
    }
    size_t Count() const { return _entries.size() - _dead; }
    void Clear() {
        for (Entry& e : _entries) e.Fn = nullptr;
        _dead = _entries.size();
        if (_depth == 0) Compact();
    }

private:
    struct Entry {
        Token Id;
        std::shared_ptr<Callback> Fn;
    };
    void Compact() {
        if (_dead == 0) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.Fn; });
        _dead = 0;
    }

    std::vector<Entry> _entries;
    Token _nextToken = 0;
    size_t _dead = 0;
    int _depth = 0;
};

}  // namespace engine
