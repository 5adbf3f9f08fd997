#pragma once
/// Content-named screen messages: a message class named by its class name, and a scene component
/// that turns named messages into content-configured callback lists.
#include "engine/content/CallbackList.h"
#include "engine/scene/Component.h"
#include "game/frame/messages/Messenger.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace game {

/// Names a message class by its class name ("UIEvent_PlayerSpawned").
struct UIEventType {
    std::string typeName;

    /// The message class with that name, or none when the name matches no message class.
    std::optional<std::type_index> Type() const;

    template <class V>
    void Visit(V& v) {
        v("typeName", typeName);
    }
};

/// One binding: when the message arrives, invoke the calls.
struct UIEventData {
    UIEventType type;
    engine::CallbackList OnEvent;

    /// Adds this binding's handler for the message class (once, however often it is called).
    void Register(std::weak_ptr<const void> alive = {});
    /// Removes exactly the handler Register added.
    void Unregister();

    template <class V>
    void Visit(V& v) {
        v("type", type);
        v("OnEvent", OnEvent);
    }
};

class UIEventListener : public engine::Component {
public:
    /// Registers every binding in order, then invokes the start calls once.
    void Start() override;
    /// Unregisters every binding: no handler of a destroyed listener stays behind.
    void OnDestroy() override;

    std::vector<UIEventData> events;
    engine::CallbackList startEvents;

    template <class V>
    void Visit(V& v) {
        v("events", events);
        v("startEvents", startEvents);
    }

private:
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

/// Registers the message classes by name so content can name them.
void RegisterMessageTypes();

}  // namespace game
