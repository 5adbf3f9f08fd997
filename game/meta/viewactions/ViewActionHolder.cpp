/*
 * Runs one view action whenever one trigger fires. Start checks that both authored parts are
 * there, binds the trigger, subscribes to it and makes the action once; later firings go through
 * OnTriggered to that same action. OnDestroy takes the binding and the subscription back, and
 * _isBound tells it whether Start got that far.
 */
#include "game/meta/viewactions/ViewActionHolder.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"

#include <typeindex>

namespace game::ViewActions {
namespace {

template <class T>
std::string RegisteredName(const T& object) {
    // Looks up the dynamic type, so a part held through its base pointer is logged under its own
    // registered name, such as ViewActions.ButtonTrigger; an unregistered type gives the raw
    // typeid name.
    const engine::TypeInfo* type =
        engine::TypeRegistry::Instance().FindByType(std::type_index(typeid(object)));
    return type ? type->Name() : std::string(typeid(object).name());
}

bool IsDebugOn() {
    const CheatsSettings* cheats = Facade::Settings().CheatsSettings.Get();
    return cheats && cheats->IsDebugViewActionHolder;
}

}  // namespace

// The trigger is tested first, so a holder that lacks both parts reports the trigger alone.
std::string ViewActionHolder::Problem() const {
    const std::string name = GetGameObject() ? GetGameObject()->Name() : std::string();
    if (!_trigger) return "Trigger is null; name = " + name;
    if (!_actionData) return "ViewActionData is null; name = " + name;
    return {};
}

bool ViewActionHolder::Validate() const {
    const std::string problem = Problem();
    if (problem.empty()) return true;
    engine::Log::Error(problem);
    return false;
}

bool ViewActionHolder::Validate(std::string_view prefix) const {
    const std::string problem = Problem();
    if (problem.empty()) return true;
    engine::Log::Error("{} {}", prefix, problem);
    return false;
}

void ViewActionHolder::Start() {
    if (!Validate()) return;
    _trigger->Bind();
    _triggeredToken = _trigger->Triggered.Add([this](const TriggerInfo& info) { OnTriggered(info); });
    _action = _actionData->Create();
    _isBound = true;
}

void ViewActionHolder::OnDestroy() {
    // Start leaves the flag false when validation fails, so _trigger, which may be null then, is
    // not touched.
    if (!_isBound) return;
    _isBound = false;
    _trigger->Unbind();
    _trigger->Triggered.Remove(_triggeredToken);
    _triggeredToken = 0;
}

void ViewActionHolder::OnTriggered(const TriggerInfo&) {
    if (IsDebugOn()) {
        const engine::GameObject* object = GetGameObject();
        engine::Log::Info("{0}; name = {1}; trigger = {2}; action = {3}; path = {4}", "ViewActionHolder",
                          object->Name(), RegisteredName(*_trigger), RegisteredName(*_actionData),
                          Helper::GetPathInScene(object));
    }
    if (_action) _action->Play();
}

}  // namespace game::ViewActions
