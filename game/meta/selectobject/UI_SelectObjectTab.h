#pragma once
/// One tab of the object catalogue: its tag is its title; coloured when selected, with a badge of
/// how many entries under its tag are new.
#include "engine/reflect/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ui/ActivateView.h"

#include <functional>
#include <string>

namespace game {

class UI_SelectObjectTab : public engine::Component {
public:
    engine::ObjRef<engine::Text> title;
    engine::ObjRef<engine::Image> back;
    engine::Color colorSelect{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color colorUnselect{0.5f, 0.5f, 0.5f, 1.0f};
    engine::ObjRef<UIPanel> _newContentPanel;

    template <class V>
    void Visit(V& v) {
        v("title", title);
        v("back", back);
        v("colorSelect", colorSelect);
        v("colorUnselect", colorUnselect);
        v("_newContentPanel", _newContentPanel);
    }

    std::function<void()> OnPress;

    std::string Title() const { return title ? title.Get()->GetText() : std::string(); }
    void SetTitle(const std::string& text);
    bool IsSelect() const { return _isSelect; }
    void SetSelect(bool value);
    /// 0 or less hides the badge; otherwise it shows the count.
    void UpdateNewContentPanel(int count);
    /// Bound to the tab's button in the content.
    void Button_OnPress();

private:
    bool _isSelect = false;
};

}  // namespace game
