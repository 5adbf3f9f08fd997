#include "game/meta/menus/MenuTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/MethodTable.h"
#include "game/meta/menus/UI_GameSettings.h"
#include "game/meta/menus/UI_Lobby.h"
#include "game/meta/menus/UI_SelectMap.h"
#include "game/meta/menus/UI_Settings.h"

namespace game {

void RegisterMenuTypes() {
    engine::RegisterComponent<UI_Lobby, UIComponent>("UI_Lobby");
    ENGINE_METHOD(UI_Lobby, OnStartGameClick);
    ENGINE_METHOD(UI_Lobby, OnSettingsButtonClicked);
    engine::RegisterComponent<UI_SelectMap, UIComponent>("UI_SelectMap");
    engine::RegisterComponent<UI_SelectMapButton, engine::Component>("UI_SelectMapButton");
    ENGINE_METHOD(UI_SelectMapButton, Press);
    engine::RegisterComponent<UI_Settings, UIComponent>("UI_Settings");
    engine::RegisterComponent<SoundPanel, engine::Component>("SoundPanel");
    engine::RegisterComponent<UI_GameSettings, UIComponent>("UI_GameSettings");
    ENGINE_METHOD(UI_GameSettings, OnExitToLobbyButton);
    engine::RegisterComponent<OpenSettingsButton, engine::Component>("OpenSettingsButton");
    ENGINE_METHOD(OpenSettingsButton, Press);
    engine::RegisterComponent<BackToLobbyButton, engine::Component>("BackToLobbyButton");
    ENGINE_METHOD(BackToLobbyButton, Press);
}

}  // namespace game
