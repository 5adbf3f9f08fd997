#include "game/meta/menus/UI_SelectMap.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/settings/GameSettings.h"
#include "game/frame/utils/Helper.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/scenesave/SceneSaveManager.h"

namespace game {

namespace {

bool RewardedAdsOn() { return !Facade::State().GeneralState.IsRewardedAdsDisabled; }

void DestroyChildren(engine::Transform* parent) {
    if (!parent) return;
    for (engine::Transform* child : parent->Children()) engine::Object::Destroy(child->GetGameObject());
}

}  // namespace

void UI_SelectMap::Start() {
    Helper::SafeSetActive(oldSave.Get(), false);
    DestroyChildren(_sandboxButtonsHolder.Get());
    DestroyChildren(_modesButtonsHolder.Get());
    _mapButtons.clear();

    const MapsConfig* maps = Facade::Settings().MapsConfig.Get();
    const UI_SelectMapButton* prefab = _selectMapButtonPrefab.Get();
    if (!maps) engine::Log::Error("UI_SelectMap: the settings have no MapsConfig; no map is offered");
    if (maps && !prefab && !maps->Maps.empty())
        engine::Log::Error("UI_SelectMap: {} has no map button template; no map is offered",
                           GetGameObject()->Name());
    if (maps && prefab) {
        for (size_t i = 0; i < maps->Maps.size(); ++i) {
            const engine::AssetRef<MapConfig>& ref = maps->Maps[i];
            const MapConfig* map = ref.Get();
            if (!map) {
                engine::Log::Error("UI_SelectMap: MapsConfig.Maps[{}] is empty; skipped", i);
                continue;
            }
            engine::Transform* holder = map->IsSandbox ? _sandboxButtonsHolder.Get() : _modesButtonsHolder.Get();
            UI_SelectMapButton* button = engine::Instantiate(prefab, holder, false);
            if (!button) continue;
            // Decided once, here: the press uses this decision even if the setting changes.
            const bool adLocked = map->LockOnAds && RewardedAdsOn();
            button->SetContent(ref, adLocked);
            engine::ObjRef<UI_SelectMap> self(this);
            engine::AssetRef<MapConfig> chosen = ref;
            if (adLocked) {
                button->OnClick = [self, chosen] {
                    const MapConfig* config = chosen.Get();
                    if (!config) return;
                    ProxyAds::AddTryShowAdsRewardEvent(
                        [self, chosen] {
                            if (UI_SelectMap* popup = self.Get()) popup->OnSelectMapClicked(chosen);
                        },
                        config->Title, "", "");
                };
            } else {
                button->OnClick = [self, chosen] {
                    if (UI_SelectMap* popup = self.Get()) popup->OnSelectMapClicked(chosen);
                };
            }
            _mapButtons.emplace_back(button);
        }
    }

    if (engine::Button* close = _closeButton.Get()) _closeToken = close->onClick.AddListener([this] { Hide(); });
    if (engine::Button* back = oldSave_Back.Get())
        _backToken = back->onClick.AddListener([this] { Helper::SafeSetActive(oldSave.Get(), false); });
}

void UI_SelectMap::OnDestroy() {
    if (engine::Button* close = _closeButton.Get()) close->onClick.RemoveListener(_closeToken);
    if (engine::Button* back = oldSave_Back.Get()) back->onClick.RemoveListener(_backToken);
    // The panel's two buttons hold only handlers this popup put there.
    if (engine::Button* button = oldSave_New.Get()) button->onClick.RemoveAllListeners();
    if (engine::Button* button = oldSave_Continue.Get()) button->onClick.RemoveAllListeners();
}

void UI_SelectMap::OnSelectMapClicked(const engine::AssetRef<MapConfig>& ref) {
    const MapConfig* map = ref.Get();
    if (!map || map->SceneName.empty()) return;
    for (const auto& buttonRef : _mapButtons)
        if (UI_SelectMapButton* button = buttonRef.Get()) button->SetSelected(button->Map() == map);

    const SceneSaveData* save = Facade::State().SceneSaves.GetSave(map->SceneName);
    if (!save) {
        StartNew(*map);
        return;
    }
    const bool continueAd = RewardedAdsOn() && !map->LockOnAds;
    Helper::SafeSetActive(oldSave_Continue_AD.Get(), continueAd);
    if (engine::Text* text = oldSave_Continue_Text.Get()) text->SetText(save->saveName);
    Helper::SafeSetActive(oldSave.Get(), true);

    engine::ObjRef<UI_SelectMap> self(this);
    engine::AssetRef<MapConfig> chosen = ref;
    if (engine::Button* button = oldSave_New.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, chosen] {
            UI_SelectMap* popup = self.Get();
            if (popup && chosen.Get()) popup->StartNew(*chosen.Get());
        });
    }
    if (engine::Button* button = oldSave_Continue.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, chosen] {
            UI_SelectMap* popup = self.Get();
            const MapConfig* config = chosen.Get();
            if (!popup || !config) return;
            const engine::GameObject* badge = popup->oldSave_Continue_AD.Get();
            if (badge && badge->ActiveSelf()) {
                ProxyAds::AddTryShowAdsRewardEvent(
                    [self, chosen] {
                        UI_SelectMap* p = self.Get();
                        if (p && chosen.Get()) p->Continue(*chosen.Get());
                    },
                    config->Title + " continue", "", "");
                return;
            }
            popup->Continue(*config);
        });
    }
}

void UI_SelectMap::StartNew(const MapConfig& map) {
    Hide();
    ProxyAnalytics::MapStart(map.Title);
    engine::SceneManager::LoadScene(map.SceneName);
}

void UI_SelectMap::Continue(const MapConfig& map) {
    Hide();
    ProxyAnalytics::MapStart(map.Title);
    SceneSaveManager::LoadScene(map.SceneName);
}

}  // namespace game
