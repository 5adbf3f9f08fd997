#pragma once
/// The scene's screen manager and the base of every screen. This is the part the pause rule reads:
/// the open screens, whether a popup is among them, and the change notice.
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"

#include <vector>

namespace game {

class UIComponent : public engine::Component {
public:
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void Prepare() {}
    /// A popup stops game time while it is open.
    virtual bool IsPopup() const { return false; }
    /// The ads banner shows only while every open screen allows it.
    virtual bool CanShowAdsBanner() const { return false; }
    virtual bool IsAllowJoystick() const { return true; }
};

class UIMain : public engine::Component {
public:
    /// The current scene's manager, or none.
    static UIMain* Instance() { return _instance.Get(); }
    static bool IsInit() { return Instance() != nullptr; }

    void Awake() override;
    void OnDestroy() override;

    /// Some open screen is a popup.
    bool IsAnyPopups() const;
    /// Every open screen allows the banner (true when none is open).
    bool CanShowBanner() const;

    /// Raised after every change of the open screens.
    engine::ListenerList<> OnUIChange;
    /// Open screens in opening order.
    std::vector<engine::ObjRef<UIComponent>> openUI;

private:
    static inline engine::ObjRef<UIMain> _instance;
};

}  // namespace game
