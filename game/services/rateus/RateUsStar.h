#pragma once
/// One star of the rate-us window: its lit view and its button, which reports the star's index.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ListenerList.h"
#include "engine/scene/ObjRef.h"
#include "engine/ui/Selectable.h"

#include <functional>

namespace game {

class RateUsStar : public engine::Component {
public:
    /// Shown while the star is lit.
    engine::ObjRef<engine::GameObject> _selectView;
    engine::ObjRef<engine::Button> _button;
    int _index = 0;

    template <class V>
    void Visit(V& v) {
        v("_selectView", _selectView);
        v("_button", _button);
        v("_index", _index);
    }

    /// Makes this star number `index` (0 first); its button then calls `onClicked(index)`.
    void Init(int index, std::function<void(int)> onClicked);
    /// Lights or darkens the star.
    void UpdateSelect(bool isActive);
    void OnDestroy() override;

private:
    std::function<void(int)> _onClicked;
    engine::ListenerList<>::Token _clickToken = 0;
};

}  // namespace game
