/*
 * Connects messages named in content to callback lists. A typeName is looked up in the type
 * registry, the class found there becomes the Messenger list key, and a message of that class then
 * invokes the binding's OnEvent. RegisterMessageTypes has to run before a listener starts, because
 * names resolve only against what it registered. Start and OnDestroy form a pair that adds and
 * removes the same handlers.
 */
#include "game/frame/messages/UIEventListener.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/frame/messages/UIEvents.h"

namespace game {

std::optional<std::type_index> UIEventType::Type() const {
    auto& registry = engine::TypeRegistry::Instance();
    const engine::TypeInfo* type = registry.Find(typeName);
    const engine::TypeInfo* base = registry.FindByType<UIEvent>();
    // UIEvent itself is refused too: Messenger matches the exact class, so a binding on the base
    // would not hear the derived messages.
    if (!type || !base || !type->IsDerivedFrom(*base) || type == base) return std::nullopt;
    return type->Type();
}

// The handler captures this binding's address, so the events vector must not be resized or
// reordered between Start and OnDestroy.
void UIEventData::Register(std::weak_ptr<const void> alive) {
    const std::optional<std::type_index> messageType = type.Type();
    if (!messageType) {
        engine::Log::Error("UIEventData: no message class is named \"" + type.typeName + "\"");
        return;
    }
    // The binding itself is the handler's identity, so a second Register finds it present.
    Messenger::AddListener(*messageType, MessageHandler::Keyed(this, 1, [this] { OnEvent.Invoke(); }, alive));
}

// Looks the name up again, so typeName must still be what it was at Register, or the handler stays
// in the old list. A name that doesn't resolve is skipped without a log line, as Register added
// nothing for it.
void UIEventData::Unregister() {
    if (const std::optional<std::type_index> messageType = type.Type())
        Messenger::RemoveListener(*messageType, MessageHandler::Keyed(this, 1, nullptr));
}

void UIEventListener::Start() {
    // Bindings go in before the start calls, so a message sent by a start call already reaches
    // them.
    for (UIEventData& data : events) data.Register(_alive);
    startEvents.Invoke();
}

void UIEventListener::OnDestroy() {
    for (UIEventData& data : events) data.Unregister();
}

// A new message class needs a line like these, with UIEvent as its base; without the base, Type()
// rejects the name.
void RegisterMessageTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<UIEvent>("UIEvent");
    registry.Register<UIEvent_PlayerDamaged, UIEvent>("UIEvent_PlayerDamaged");
    registry.Register<UIEvent_PlayerSpawned, UIEvent>("UIEvent_PlayerSpawned");
    registry.Register<UIEvent_GiveReward, UIEvent>("UIEvent_GiveReward");
    registry.Register<UIEvent_ObjectSelect, UIEvent>("UIEvent_ObjectSelect");
    registry.Register<UIEvent_ObjectDeselect, UIEvent>("UIEvent_ObjectDeselect");
    registry.Register<UIEvent_VehicleMount, UIEvent>("UIEvent_VehicleMount");
    registry.Register<UIEvent_VehicleUnmount, UIEvent>("UIEvent_VehicleUnmount");
    registry.Register<UIEvent_VehicleZoneChange, UIEvent>("UIEvent_VehicleZoneChange");
    registry.Register<UIEvent_EquipWeapon0, UIEvent>("UIEvent_EquipWeapon0");
    registry.Register<UIEvent_EquipWeapon1, UIEvent>("UIEvent_EquipWeapon1");
    registry.Register<UIEvent_EquipWeapon2, UIEvent>("UIEvent_EquipWeapon2");
    registry.Register<UIEvent_EquipWeapon3, UIEvent>("UIEvent_EquipWeapon3");
    registry.Register<UIEvent_EquipWeapon4, UIEvent>("UIEvent_EquipWeapon4");
    registry.Register<UIEvent_EquipWeapon5, UIEvent>("UIEvent_EquipWeapon5");
    registry.Register<UIEvent_EquipWeapon6, UIEvent>("UIEvent_EquipWeapon6");
    registry.Register<UIEvent_Close_UI_Roulette, UIEvent>("UIEvent_Close_UI_Roulette");
    registry.Register<UIEventType>("UIEventType");
    registry.Register<UIEventData>("UIEventData");
    engine::RegisterComponent<UIEventListener, engine::Component>("UIEventListener");
}

}  // namespace game
