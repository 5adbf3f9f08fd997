/*
 * Makes the UI widgets known to the engine's component registry and lists some of their methods in
 * its method table. Each component is given with its direct base and a name string, and the widget
 * bases come before the types built on them.
 */
#include "engine/ui/UITypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

void RegisterUITypes() {
    RegisterComponent<RectTransform, Component>("RectTransform");
    RegisterComponent<Canvas, Component>("Canvas");
    RegisterComponent<CanvasGroup, Component>("CanvasGroup");
    RegisterComponent<RectMask2D, Component>("RectMask2D");
    RegisterComponent<Graphic, Component>("Graphic");
    RegisterComponent<Image, Graphic>("Image");
    RegisterComponent<RawImage, Graphic>("RawImage");
    RegisterComponent<Text, Graphic>("Text");
    RegisterComponent<Selectable, Component>("Selectable");
    RegisterComponent<Button, Selectable>("Button");
    RegisterComponent<Toggle, Selectable>("Toggle");
    RegisterComponent<ScrollRect, Component>("ScrollRect");
    RegisterComponent<Joystick, Component>("Joystick");
    RegisterComponent<LayoutGroup, Component>("LayoutGroup");
    // SetInteractable is listed once, on Selectable, the base named above for Button and Toggle,
    // while Press and SetIsOn belong to one widget each.
    ENGINE_METHOD(LayoutGroup, Rebuild);
    ENGINE_METHOD(Button, Press);
    ENGINE_METHOD(Toggle, SetIsOn);
    ENGINE_METHOD(Text, SetText);
    ENGINE_METHOD(Selectable, SetInteractable);
}

}  // namespace engine
