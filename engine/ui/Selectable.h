#pragma once
/// Pressable widgets: the button and the toggle. Their events carry two kinds of listener: the
/// calls written in content (a callback list) and the handlers code adds at run time.
#include "engine/content/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

/// A widget event: the code listeners in order, then the content calls. Content writes it as a
/// plain callback list.
template <class... Args>
class WidgetEvent {
public:
    CallbackList calls;

    typename ListenerList<Args...>::Token AddListener(typename ListenerList<Args...>::Callback callback) {
        return _listeners.Add(std::move(callback));
    }
    bool RemoveListener(typename ListenerList<Args...>::Token token) { return _listeners.Remove(token); }
    /// Removes the code listeners; the content calls stay.
    void RemoveAllListeners() { _listeners.Clear(); }
    size_t ListenerCount() const { return _listeners.Count(); }
    void Invoke(Args... args) {
        _listeners.Invoke(args...);
        calls.Invoke();
    }

private:
    ListenerList<Args...> _listeners;
};

template <class... Args>
struct FieldTraits<WidgetEvent<Args...>> {
    static void Visit(FieldVisitor& v, const FieldKey& k, WidgetEvent<Args...>& x) {
        FieldTraits<CallbackList>::Visit(v, k, x.calls);
    }
};

/// Reacts to pointers only while interactable, enabled and not in a non-interactable fade group.
class Selectable : public Component {
public:
    bool interactable = true;

    template <class V>
    void Visit(V& v) {
        v("interactable", interactable);
    }

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
};

class Button : public Selectable, public IPointerClickHandler {
public:
    WidgetEvent<> onClick;

    template <class V>
    void Visit(V& v) {
        VisitBase<Selectable>(v, *this);
        v("onClick", onClick);
    }

    void OnPointerClick(const PointerEventData& e) override;
    /// As a click (content and tests).
    void Press();
};

/// An on/off switch: a click flips it; `graphic` (the check mark) shows exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;
    ObjRef<Graphic> graphic;
    WidgetEvent<bool> onValueChanged;

    template <class V>
    void Visit(V& v) {
        VisitBase<Selectable>(v, *this);
        v("isOn", isOn);
        v("graphic", graphic);
        v("onValueChanged", onValueChanged);
    }

    bool IsOn() const { return isOn; }
    /// Changes the value; raises onValueChanged when it differs.
    void SetIsOn(bool value);
    /// Changes the value without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void UpdateGraphic();
};

}  // namespace engine
