#include "game/frame/messages/Messenger.h"

#include <algorithm>
#include <map>

namespace game {
namespace {

struct Entry {
    MessageHandler Handler;
    uint64_t Serial = 0;  // tells a handler still in the list from an equal one added again
};

struct Lists {
    std::map<std::type_index, std::vector<Entry>> ByType;
    uint64_t NextSerial = 1;
};

Lists& Handlers() {
    static Lists lists;
    return lists;
}

}  // namespace

void Messenger::AddListener(std::type_index type, MessageHandler handler) {
    auto& list = Handlers().ByType[type];
    for (const Entry& e : list)
        if (e.Handler.SameAs(handler)) return;
    list.push_back({std::move(handler), Handlers().NextSerial++});
}

void Messenger::RemoveListener(std::type_index type, const MessageHandler& handler) {
    auto it = Handlers().ByType.find(type);
    if (it == Handlers().ByType.end()) return;
    auto& list = it->second;
    auto pos = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.Handler.SameAs(handler); });
    if (pos != list.end()) list.erase(pos);
}

void Messenger::Send(std::type_index type) {
    auto it = Handlers().ByType.find(type);
    if (it == Handlers().ByType.end()) return;
    // Deliver from a copy so that handlers may add or remove handlers of this very class; a handler
    // runs only while it is still listed.
    const std::vector<Entry> snapshot = it->second;
    for (const Entry& e : snapshot) {
        auto& live = Handlers().ByType[type];
        auto pos = std::find_if(live.begin(), live.end(), [&](const Entry& l) { return l.Serial == e.Serial; });
        if (pos == live.end()) continue;
        if (pos->Handler.IsDead()) {
            live.erase(pos);  // its owner is gone: never call it again
            continue;
        }
        if (e.Handler.Action) e.Handler.Action();
    }
}

size_t Messenger::Count(std::type_index type) {
    auto it = Handlers().ByType.find(type);
    return it == Handlers().ByType.end() ? 0 : it->second.size();
}

void Messenger::Reset() { Handlers().ByType.clear(); }

}  // namespace game
