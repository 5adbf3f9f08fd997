/*
 * Fills one map button with a map's icon, titles and ad badge, and passes presses on to the
 * OnClick action. Start ties the engine button to Press, and OnDestroy unties it with the token
 * kept in between. Presses act on whatever map SetContent stored last.
 */
#include "game/meta/menus/UI_SelectMapButton.h"

#include "game/frame/utils/Helper.h"

namespace game {

void UI_SelectMapButton::Start() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
}

void UI_SelectMapButton::OnDestroy() {
    // The listener captures a raw this, so it must not outlive the component.
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void UI_SelectMapButton::SetContent(const engine::AssetRef<MapConfig>& map, bool showAdsBadge) {
    _mapConfig = map;
    // A null map is accepted: the icon is hidden and both titles are emptied, so nothing of an
    // earlier map stays.
    const MapConfig* config = _mapConfig.Get();
    if (engine::Image* icon = _icon.Get()) {
        // A map without a picture shows no blank square.
        const bool hasIcon = config && !config->Icon.IsEmpty();
        if (hasIcon) icon->SetSprite(config->Icon);
        Helper::SafeSetActive(icon->GetGameObject(), hasIcon);
    }
    if (engine::Text* title = _titleText.Get()) title->SetText(config ? config->Title : std::string());
    if (engine::Text* title = _additionalTitleText.Get())
        title->SetText(config ? config->AdditionalTitle : std::string());
    Helper::SafeSetActive(_adsViewGO.Get(), showAdsBadge);
}

void UI_SelectMapButton::Press() {
    const MapConfig* map = _mapConfig.Get();
    if (!map || map->IsFake) return;
    if (OnClick) OnClick();
}

void UI_SelectMapButton::SetSelected(bool selected) {
    _selected = selected;
    Helper::SafeSetActive(_selectGO.Get(), selected);
}

}  // namespace game
