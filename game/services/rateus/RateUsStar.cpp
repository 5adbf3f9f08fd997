#include "game/services/rateus/RateUsStar.h"

#include "game/frame/utils/Helper.h"

namespace game {

void RateUsStar::Init(int index, std::function<void(int)> onClicked) {
    _index = index;
    _onClicked = std::move(onClicked);
    engine::Button* button = _button.Get();
    if (!button) return;
    // A second Init replaces the first binding rather than adding a second call.
    if (_clickToken != 0) button->onClick.RemoveListener(_clickToken);
    _clickToken = button->onClick.AddListener([this] {
        if (_onClicked) _onClicked(_index);
    });
}

void RateUsStar::UpdateSelect(bool isActive) {
    Helper::SafeSetActive(_selectView.Get(), isActive);
}

void RateUsStar::OnDestroy() {
    if (engine::Button* button = _button.Get(); button && _clickToken != 0)
        button->onClick.RemoveListener(_clickToken);
}

}  // namespace game
