#pragma once
/// Screen messages: any code sends a message class, listeners registered for exactly that class run
/// in registration order. Messages carry no data; a message says only that something happened.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace game {

/// Base of every screen message.
class UIEvent {
public:
    virtual ~UIEvent() = default;
};

/// A handler without arguments, with the identity that removal compares (target and function) and
/// an optional lifetime token: once the token has expired the handler is never called again.
struct MessageHandler {
    std::function<void()> Action;
    const void* Target = nullptr;
    std::uintptr_t FunctionKey = 0;
    std::weak_ptr<const void> Alive;
    bool HasAlive = false;

    /// Handler calling `method` on `target`; equal to any other handler made from the same pair.
    template <class C>
    static MessageHandler Of(C* target, void (C::*method)(), std::weak_ptr<const void> alive = {}) {
        MessageHandler h;
        h.Action = [target, method] { (target->*method)(); };
        h.Target = target;
        h.FunctionKey = KeyOf(method);
        h.SetAlive(std::move(alive));
        return h;
    }
    /// Handler with an explicit identity (a binding object and a key of its choosing).
    static MessageHandler Keyed(const void* target, std::uintptr_t key, std::function<void()> action,
                                std::weak_ptr<const void> alive = {}) {
        MessageHandler h;
        h.Action = std::move(action);
        h.Target = target;
        h.FunctionKey = key;
        h.SetAlive(std::move(alive));
        return h;
    }

    bool SameAs(const MessageHandler& other) const {
        return Target == other.Target && FunctionKey == other.FunctionKey;
    }
    bool IsDead() const { return HasAlive && Alive.expired(); }

private:
    void SetAlive(std::weak_ptr<const void> alive) {
        const std::weak_ptr<const void> none;
        HasAlive = alive.owner_before(none) || none.owner_before(alive);
        Alive = std::move(alive);
    }
    template <class M>
    static std::uintptr_t KeyOf(M method) {
        // Member-function pointers have no ordering; their bytes identify them well enough.
        unsigned char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        std::uintptr_t key = 1469598103934665603ull;
        for (unsigned char b : bytes) key = (key ^ b) * 1099511628211ull;
        return key;
    }
};

/// The record a listener keeps of one registration, so it can remove exactly that handler later.
struct MessageData {
    std::type_index Type = typeid(void);
    MessageHandler Action;
};

class Messenger {
public:
    /// Appends the handler to the list of `type` unless an equal handler is already there.
    static void AddListener(std::type_index type, MessageHandler handler);
    /// Removes the first equal handler from the list of `type`; nothing when absent.
    static void RemoveListener(std::type_index type, const MessageHandler& handler);
    /// Calls every live handler of exactly `type`, in list order. Handlers added while the message is
    /// delivered wait for the next message; handlers removed meanwhile are not called.
    static void Send(std::type_index type);

    template <class T>
    static void AddListener(MessageHandler handler) {
        AddListener(typeid(T), std::move(handler));
    }
    template <class T>
    static void RemoveListener(const MessageHandler& handler) {
        RemoveListener(typeid(T), handler);
    }
    template <class T>
    static void Send() {
        Send(std::type_index(typeid(T)));
    }
    template <class T>
    static void Send(const T&) {
        Send(std::type_index(typeid(T)));
    }

    /// Number of handlers in the list of `type` (0 when it has none).
    static size_t Count(std::type_index type);
    /// Forgets every list; tests start from an empty broadcaster.
    static void Reset();
};

}  // namespace game
