#pragma once
/// The scene's screen manager and the base of every screen. The manager makes a screen from its
/// template the first time code asks for its type, keeps the open screens, shows and hides them
/// (popups fade and scale in and out behind an input-blocking black image), destroys a screen
/// when it is hidden and announces every change; the pause rule listens.
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace game {

class UIComponent : public engine::Component {
public:
    /// Once the screen is shown (after the popup animation when there is one).
    virtual void OnShow() {}
    /// When the screen is hidden, before it is destroyed.
    virtual void OnHide() {}
    virtual void Prepare() {}
    /// A popup goes under the popup holder, is animated and stops game time while open.
    virtual bool IsPopup() const { return false; }
    /// The ads banner shows only while every open screen allows it.
    virtual bool CanShowAdsBanner() const { return false; }
    virtual bool IsAllowJoystick() const { return true; }

    /// Through the scene's manager; with none, an error line and nothing happens.
    void Show();
    void Hide();
};

class UIMain : public engine::Component {
public:
    bool animatePopup = true;
    bool animateScale = true;
    bool animateAlpha = true;
    float animateTime = 0.5f;  ///< seconds of real time
    engine::ObjRef<engine::Transform> uiHolder;
    engine::ObjRef<engine::Transform> uiHolderPopup;
    engine::ObjRef<engine::Transform> _waypointMarkersHolder;
    /// The screen opened when the scene starts (a template).
    engine::ObjRef<UIComponent> startUI;
    /// Covers the whole canvas while a popup animates.
    engine::ObjRef<engine::Image> blackImage;
    /// The templates of every screen this scene can open.
    std::vector<engine::ObjRef<UIComponent>> all;

    template <class V>
    void Visit(V& v) {
        v("animatePopup", animatePopup);
        v("animateScale", animateScale);
        v("animateAlpha", animateAlpha);
        v("animateTime", animateTime);
        v("uiHolder", uiHolder);
        v("uiHolderPopup", uiHolderPopup);
        v("_waypointMarkersHolder", _waypointMarkersHolder);
        v("startUI", startUI);
        v("blackImage", blackImage);
        v("all", all);
    }

    /// The current scene's manager, or none.
    static UIMain* Instance() { return _instance.Get(); }
    static bool IsInit() { return Instance() != nullptr; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The first open screen that is a T; else a new copy of the first template in `all` that is
    /// a T, under the popup or the normal holder, counted as open but not shown. None, with an
    /// error line, when no template is a T.
    template <class T>
    T* Get() {
        for (const auto& open : openUI)
            if (T* t = dynamic_cast<T*>(open.Get())) return t;
        T* prefab = nullptr;
        if (!TryGetPrefab(prefab)) {
            engine::Log::Error("UIMain: no screen template of type {} in this scene",
                               ScreenTypeName(typeid(T)));
            return nullptr;
        }
        return dynamic_cast<T*>(Create(*prefab));
    }
    template <class T>
    bool IsOpen() const {
        for (const auto& open : openUI)
            if (dynamic_cast<T*>(open.Get())) return true;
        return false;
    }
    /// The first template in `all` that is a T.
    template <class T>
    bool TryGetPrefab(T*& prefab) const {
        for (const auto& entry : all)
            if (T* t = dynamic_cast<T*>(entry.Get())) {
                prefab = t;
                return true;
            }
        prefab = nullptr;
        return false;
    }

    void Show(UIComponent* screen);
    void Hide(UIComponent* screen);

    /// Some open screen is a popup.
    bool IsAnyPopups() const;
    /// Every open screen allows the banner (true when none is open).
    bool CanShowBanner() const;
    engine::Transform* WaypointMarkersHolder() const;
    engine::Canvas* Canvas() const { return _canvas.Get(); }

    /// Raised after every change of the open screens.
    engine::ListenerList<> OnUIChange;
    /// Open screens in opening order.
    std::vector<engine::ObjRef<UIComponent>> openUI;

private:
    UIComponent* Create(const UIComponent& prefab);
    /// Fades and scales the object from `from` to `to` over `time` seconds of real time; a second
    /// call for the same object stops the first (its completion never runs) and starts from
    /// where it stood.
    void Animate(engine::GameObject* object, float time, float from, float to,
                 std::function<void()> onComplete);
    engine::Routine AnimateRoutine(engine::ObjRef<engine::GameObject> target, float time, float from,
                                   float to, std::function<void()> onComplete);
    void SetBlackImageAlpha(float alpha);
    void Remove(UIComponent* screen);
    static std::string ScreenTypeName(const std::type_info& type);

    static inline engine::ObjRef<UIMain> _instance;
    engine::ObjRef<engine::Canvas> _canvas;
    std::unordered_map<engine::ObjectId, engine::RoutineHandle> animData;
};

}  // namespace game
