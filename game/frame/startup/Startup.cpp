/*
 * Takes the process from its first object to the lobby scene and sets up what outlives scene
 * loads. LoadingManager::Awake prepares the settings and the save; LoadingScript starts analytics,
 * waits, starts ads, and on the ads callback creates the app-wide world and loads the lobby.
 * ForceLoadingFromScene does the service and world part at once for a scene opened directly, and
 * the shared IsLoadingFinished flag makes it do nothing after a normal boot. Global runs the
 * entity systems on each update, while GameStopper ties the time scale to open popups.
 */
#include "game/frame/startup/Startup.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ads/AdsMediation.h"
#include "engine/services/analytics/AnalyticsServices.h"
#include "engine/services/analytics/DeviceLocale.h"
#include "engine/services/analytics/SocialNetwork.h"
#include "game/frame/save/AutoSaveController.h"
#include "game/frame/save/SaveUpdater.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/inventory/InventorySystem.h"
#include "game/meta/rewards/GiveRewardEvent.h"
#include "game/meta/rewards/RewardSystem.h"
#include "game/services/ads/Ads.h"
#include "game/services/analytics/Analytics.h"

namespace game {

// ---- loading manager ----

bool LoadingManager::IsDevice() { return !engine::Application::IsEditor(); }

void LoadingManager::Initialization() {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    // Instance() is set only after AddComponent has returned, so code running inside that call
    // does not find the manager through it yet.
    _instance = engine::ObjRef<LoadingManager>(object->AddComponent<LoadingManager>());
}

// Nothing is counted here: one ResumeGame undoes several StopGame calls, and GameStopper::Apply
// writes the same time scale, so the last writer wins.
void LoadingManager::StopGame() { engine::Time::SetTimeScale(0.0f); }
void LoadingManager::ResumeGame() { engine::Time::SetTimeScale(1.0f); }

void LoadingManager::Awake() {
    // The first read of the settings loads the asset.
    engine::Application::SetTargetFrameRate(AssetsManager::Settings().TargetFrameRate);
    // Log lines carry no stack traces here: the engine's log has none to add.
    // The first use of the game state loads it from the store.
    SaveUpdater::TryUpdateSave();
}

// Only restarts time, never stops it: with a popup open the time scale is left as it is.
void LoadingManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && !GameStopper::CanStopGame()) ResumeGame();
}

void LoadingManager::OnApplicationPause(bool paused) {
    if (!paused && !GameStopper::CanStopGame()) ResumeGame();
}

// ---- boot script ----

void LoadingScript::Start() { StartRoutine(Boot()); }

engine::Routine LoadingScript::Boot() {
    InitBeforeGDPR();
    co_await engine::WaitForSeconds{0.7f};
    // Set before Instance() is called, so the callback is in place however soon the service is
    // ready. It captures an ObjRef instead of a bare `this` because the script may be gone by
    // then, in which case the callback does nothing.
    Ads::Ads::OnInit = [self = engine::ObjRef<LoadingScript>(this)] {
        if (LoadingScript* script = self.Get()) script->Init();
    };
    Ads::Ads::Instance();
}

void LoadingScript::InitBeforeGDPR() {
    if (InitBeforeGDPRAlreadyComplete) return;
    InitBeforeGDPRAlreadyComplete = true;
    Analytics::Instance();
}

void LoadingScript::Init() { InitAfterGDPR(); }

void LoadingScript::InitAfterGDPR() {
    // The flag is static and set before the routine starts, so a repeated callback, even on
    // another LoadingScript, neither starts AfterGDPR nor loads the lobby a second time.
    if (InitAfterGDPRAlreadyComplete) return;
    InitAfterGDPRAlreadyComplete = true;
    StartRoutine(AfterGDPR());
}

engine::Routine LoadingScript::AfterGDPR() {
    Global::Instance();
    co_await engine::WaitForSeconds{0.05f};
    Proceed();
}

void LoadingScript::Proceed() {
    // Set before LoadScene so that a ForceLoadingFromScene waking in the lobby returns at once. It
    // also stays true when no lobby is named and the boot ends here.
    IsLoadingFinished = true;
    MapsConfig* maps = AssetsManager::Settings().MapsConfig.Get();
    if (!maps || maps->LobbySceneName.empty()) {
        engine::Log::Error("LoadingScript: the settings name no lobby scene; staying in the boot scene");
        return;
    }
    engine::SceneManager::LoadScene(maps->LobbySceneName);
}

// ---- direct open ----

void ForceLoadingFromScene::Awake() {
    if (LoadingScript::IsLoadingFinished) return;
    LoadingScript::IsLoadingFinished = true;
    Global::Instance();
    Ads::Ads::Instance();
    Analytics::Instance();
    AutoSaveController::CreateIfMissing();
}

// ---- app-wide world ----

Global* Global::Instance() {
    if (Global* global = _instance.Get()) return global;
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    Global* global = object->AddComponent<Global>();
    // Registered before World() builds the systems, so a system that asks for Global::Instance()
    // during its initialisation gets this object and not a second one.
    _instance = engine::ObjRef<Global>(global);
    global->World();
    return global;
}

engine::EcsWorld& Global::World() {
    if (_world) return *_world;
    // Stored before Init runs, so a call to World() from a system's initialisation returns this
    // world instead of building another.
    _world = engine::EcsWorld::Create();
    _updateSystems = std::make_unique<engine::EcsSystems>(_world);
    // The inventory's initialisation gives the start items once per save; each queued reward
    // lives for one update.
    _updateSystems->Add<InventorySystem>();
    _updateSystems->Add<RewardSystem>();
    // Comes after RewardSystem so that the rewards are handled before their events are removed.
    _updateSystems->DelHere<GiveRewardEvent>();
    _updateSystems->Init();
    return *_world;
}

void Global::Start() {
    const float share = AssetsManager::Settings().ScreenResolutionPercent;
    if (share < 1.0f) {
        // The casts drop the fraction: 1366 x 768 at a share of 0.75 gives 1024.5 and 576, so 1024
        // x 576. A share of 1 or more leaves the resolution alone.
        const int width = static_cast<int>(static_cast<float>(engine::Screen::Width()) * share);
        const int height = static_cast<int>(static_cast<float>(engine::Screen::Height()) * share);
        engine::Screen::SetResolution(width, height, true);
    }
}

void Global::Update() {
    if (_updateSystems) _updateSystems->Run();
}

void Global::OnDestroy() {
    // Cleared only when it points to this object, so the end of a second Global does not
    // unregister the first.
    if (_instance.Get() == this) _instance.Reset();
    // The systems go before the world, since they were built on it.
    if (_updateSystems) _updateSystems->Destroy();
    _updateSystems.reset();
    if (_world) _world->Destroy();
    _world.reset();
}

// ---- game stopper ----

bool GameStopper::CanStopGame() { return UIMain::IsInit() && UIMain::Instance()->IsAnyPopups(); }

// Writes 0 or 1 at each UI change, so another time scale set elsewhere does not survive one.
void GameStopper::Apply() { engine::Time::SetTimeScale(CanStopGame() ? 0.0f : 1.0f); }

void GameStopper::Start() {
    UIMain* ui = UIMain::Instance();
    if (!ui) {
        engine::Log::Error("GameStopper: the scene has no screen manager");
        return;
    }
    // Apply is static, so the subscription holds no pointer to this component.
    ui->OnUIChange.Add(&GameStopper::Apply);
    // The manager may have announced its first screens before this subscribed: apply the rule now.
    Apply();
}

// Leaves the LoadingManager and Global objects alone, as well as the loaded settings and game
// state, which have their own Reset.
void ResetStartupState() {
    LoadingScript::IsLoadingFinished = false;
    LoadingScript::InitBeforeGDPRAlreadyComplete = false;
    LoadingScript::InitAfterGDPRAlreadyComplete = false;
    Ads::Ads::OnInit = nullptr;
    // A new process has new service stand-ins and the device's own region.
    engine::AdsMediation::Reset();
    engine::SocialNetwork::Reset();
    engine::AnalyticsServices::Reset();
    engine::DeviceLocale::SetRegionOverride(std::nullopt);
}

}  // namespace game
