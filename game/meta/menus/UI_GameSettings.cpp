#include "game/meta/menus/UI_GameSettings.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/GameSettings.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/scenesave/SceneSaveManager.h"

namespace game {

bool LoadLobbyScene(const char* caller) {
    const MapsConfig* maps = Facade::Settings().MapsConfig.Get();
    if (!maps || maps->LobbySceneName.empty()) {
        engine::Log::Error("{}: MapsConfig names no lobby scene; the map stays", caller);
        return false;
    }
    engine::SceneManager::LoadScene(maps->LobbySceneName);
    return true;
}

void UI_GameSettings::Start() {
    if (engine::Button* close = _closeButton.Get()) _closeToken = close->onClick.AddListener([this] { Hide(); });
    if (engine::Button* exit = _exitToLobbyMenuButton.Get())
        _exitToken = exit->onClick.AddListener([this] { OnExitToLobbyButton(); });
}

void UI_GameSettings::OnDestroy() {
    if (engine::Button* close = _closeButton.Get()) close->onClick.RemoveListener(_closeToken);
    if (engine::Button* exit = _exitToLobbyMenuButton.Get()) exit->onClick.RemoveListener(_exitToken);
}

void UI_GameSettings::OnExitToLobbyButton() {
    SceneSaveManager::TrySaveScene();
    ProxyAds::AddTryShowAdsInterstitialEvent("exit to menu");
    ProxyAnalytics::ExitToMainMenu();
    LoadLobbyScene("UI_GameSettings");
}

void OpenSettingsButton::Start() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
}

void OpenSettingsButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void OpenSettingsButton::Press() {
    UIMain* ui = UIMain::Instance();
    if (!ui || ui->IsOpen<UI_GameSettings>()) return;
    if (UI_GameSettings* settings = ui->Get<UI_GameSettings>()) settings->Show();
}

void BackToLobbyButton::Start() {
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick.AddListener([this] { Press(); });
}

void BackToLobbyButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_clickToken);
}

void BackToLobbyButton::Press() { LoadLobbyScene("BackToLobbyButton"); }

}  // namespace game
