#include "game/meta/menus/UI_Lobby.h"

#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/Helper.h"
#include "game/meta/menus/UI_Settings.h"
#include "game/meta/menus/UI_SelectMap.h"

namespace game {

void UI_Lobby::Start() {
    if (engine::Button* button = _startGameButton.Get())
        _startToken = button->onClick.AddListener([this] { OnStartGameClick(); });
    if (engine::Button* button = _settingsButton.Get())
        _settingsToken = button->onClick.AddListener([this] { OnSettingsButtonClicked(); });
    Helper::SafeSetActive(tutorHand.Get(), !Facade::State().TutorialState.IsTutorLobbyCompleted);
}

void UI_Lobby::OnDestroy() {
    if (engine::Button* button = _startGameButton.Get()) button->onClick.RemoveListener(_startToken);
    if (engine::Button* button = _settingsButton.Get()) button->onClick.RemoveListener(_settingsToken);
}

void UI_Lobby::OnStartGameClick() {
    if (UIMain* ui = UIMain::Instance())
        if (UI_SelectMap* popup = ui->Get<UI_SelectMap>()) {
            // Not shown through the manager (no fade-in), so it must not stay as authored when
            // the template is kept inactive or faded out.
            Helper::SafeSetActive(popup->GetGameObject(), true);
            popup->GetTransform()->SetLocalScale(glm::vec3(1.0f));
            if (auto* group = popup->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
        }
    Facade::State().TutorialState.IsTutorLobbyCompleted = true;
    Helper::SafeSetActive(tutorHand.Get(), false);
}

void UI_Lobby::OnSettingsButtonClicked() {
    if (UIMain* ui = UIMain::Instance())
        if (UI_Settings* settings = ui->Get<UI_Settings>()) settings->Show();
}

}  // namespace game
