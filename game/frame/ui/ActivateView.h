#pragma once
/// A view shown and hidden by switching its object on and off, and its text-panel form.
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace game {

class ActivateView : public engine::Component {
public:
    template <class V>
    void Visit(V& v) {
        v("_isShow", _isShow);
    }

    bool IsShow() const { return _isShow; }
    /// Hides itself first unless shown at start, then OnInit.
    void Awake() override;
    /// Nothing when already shown; otherwise switches the object on, then OnShow.
    void Show();
    /// Always: switches the object off, then OnHide (also when it was hidden already).
    void Hide();

    virtual void OnInit() {}
    virtual void OnShow() {}
    virtual void OnHide() {}

protected:
    bool _isShow = false;
};

class UIPanel : public ActivateView {
public:
    engine::ObjRef<engine::Text> _text;
    std::string _textPrefix;

    template <class V>
    void Visit(V& v) {
        engine::VisitBase<ActivateView>(v, *this);
        v("_text", _text);
        v("_textPrefix", _textPrefix);
    }

    /// The label shows the prefix followed by the text.
    void SetText(std::string text);
};

}  // namespace game
