/*
 * Enters the triggers, the view-action data and their holder in the type registry under fixed
 * names, each derived type together with its base.
 */
#include "game/meta/viewactions/ViewActionTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/meta/viewactions/ViewActionHolder.h"

namespace game {

void RegisterViewActionTypes() {
    using namespace ViewActions;
    auto& types = engine::TypeRegistry::Instance();
    types.Register<Trigger>("ViewActions.Trigger");
    types.Register<ButtonTrigger, Trigger>("ViewActions.ButtonTrigger");
    // The authored data types are registered, not the actions: those are made at run time by
    // Create.
    types.Register<ViewActionData>("ViewActions.ViewActionData");
    types.Register<ShowObject, ViewActionData>("ViewActions.ShowObject");
    types.Register<HideObject, ViewActionData>("ViewActions.HideObject");
    types.Register<ScaleUp, ViewActionData>("ViewActions.ScaleUp");
    engine::RegisterComponent<ViewActionHolder, engine::Component>("ViewActions.ViewActionHolder");
}

}  // namespace game
